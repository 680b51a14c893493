#include "builtins/file/read_write.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "builtins/file/file_error.h"
#include "core/file/open.h"
#include "core/file/transfer.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "platform/console.h"

namespace dv {
namespace {

using platform::Transfer;

constexpr int kDefaultLineChunk = 512;
constexpr int kSmallestLineChunk = 100;
constexpr int kLargestChunk = 1 << 20;

struct Reader {
  platform::Handle file;
  bool retry;
  const char* caller;

  Transfer read(char* into, size_t size) const {
    return retry ? read_fil_retry(file, into, size, FailureReport::developer_warning, caller)
                 : read_fil(file, into, size);
  }

  // One read of at most `size` bytes onto the end of `text`.
  Transfer append_to(std::string& text, size_t size) const {
    const size_t start = text.size();
    text.resize(start + size);
    const Transfer got = read(&text[start], size);
    text.resize(start + got.count);
    return got;
  }
};

// How many bytes went, or -1 when none went for an error; FERROR() gets the error.
int count_or_failure_code(Transfer done) {
  file_error = done.error;
  return done.count == 0 && done.error != 0 ? kFileCallFailed : static_cast<int>(done.count);
}

Value count_or_failure(Transfer done) { return count_or_failure_code(done); }

Transfer write_to(platform::Handle file, std::string_view data, bool retry) {
  if (file.descriptor() == platform::kStandardOutput.descriptor()) std::fflush(stdout);  // keep the order of output
  return retry ? write_fil_retry(file, data.data(), data.size(), FailureReport::developer_warning, "Fwrite()")
               : write_fil(file, data.data(), data.size());
}

// Overwrites the start of a text. What the record only borrows, a literal for one, is copied first.
void overwrite_start(Var buffer, std::string_view bytes) {
  if (!buffer.is_text() || buffer->VAR_STYPE == Mode::constant) return;
  if (buffer->is_field() || buffer->is_field_alias()) {
    buffer = buffer.string().replace(0, bytes.size(), bytes);
  } else if (char* characters = resize_text(buffer, std::max(buffer.text().size(), bytes.size()))) {
    bytes.copy(characters, bytes.size());
  }
}

// Leaves the file behind the line's terminator.
std::string read_line(const Reader& reader, int64_t start, size_t chunk) {
  const std::string_view terminators("\n\0", switches[Switch::zerobyte] != 0 ? 1 : 2);
  std::string line;
  size_t end = std::string::npos;
  while (end == std::string::npos) {
    const Transfer got = reader.append_to(line, chunk);
    if (got.count == 0) {
      file_error = got.error != 0 ? got.error : kFileErrorEndOfFile;
      return line;
    }
    end = line.find_first_of(terminators, line.size() - got.count);
  }
  seek_fil(reader.file, start + static_cast<int64_t>(end) + 1);
  if (line[end] == '\n' && end > 0 && line[end - 1] == '\r') --end;
  line.resize(end);
  return line;
}

// Into the answer itself, made as long as the file says it is: the text takes the memory of one copy, and a want of it
// is refused as for any text.
Value read_all(const Reader& reader) {
  constexpr size_t kLaterChunk = 16 * 1024;
  const auto too_long = [] {
    file_error = EFBIG;
    return vgs_empty_str;
  };
  const auto size = static_cast<size_t>(reader.file.size().value_or(0));
  if (size > kMaxText) return too_long();
  DVvar* text = cre_tmpvar();
  if (!resize_text(text, size)) return vgs_empty_str;
  // The size is only a hint: the file may be shorter by now, growing, or one that does not know its size.
  std::array<char, kLaterChunk> later;
  size_t length = 0;
  for (;;) {
    const bool within = length < size;
    const Transfer got =
        within ? reader.read(text->chars() + length, size - length) : reader.read(later.data(), later.size());
    file_error = got.error;
    if (got.count == 0) break;
    if (!within) {
      if (got.count > kMaxText - length) return too_long();
      char* characters = resize_text(text, length + got.count);
      if (!characters) return vgs_empty_str;
      std::copy_n(later.data(), got.count, characters + length);
    }
    length += got.count;
  }
  return resize_text(text, length) ? text : vgs_empty_str;
}

// A file may hold more than the memory that is left: reading it is then refused as the making of any text is, and the
// program goes on.
template <class Read>
Value read_or_refuse(const Reader& reader, Read read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return vgs_rte(Err::no_memory, format("%s: no memory for the text of the file", reader.caller));
}

}  // namespace

// FREAD(nHandle, @cBuffer, nCount, [lRetry]): how many bytes it read into the start of the buffer, or -1.
DV_BUILTIN(fread) {
  if (!args.is_numeric(0) || !args.is_text(1) || !args.is_numeric(2)) return kFileCallFailed;
  const int count = args.integer(2);
  const size_t capacity = args.text(1).size();
  if (count <= 0 || capacity == 0) return count_or_failure({});
  if (static_cast<size_t>(count) > capacity) return kFileCallFailed;

  std::string bytes;
  const Transfer got =
      Reader{platform::Handle(args.integer(0)), args.truth_or(3, false), "Fread()"}.append_to(bytes, count);
  if (!bytes.empty()) overwrite_start(args.ref(1), bytes);
  return count_or_failure(got);
}

// FREADTXT(nHandle, [nChunk], [lRetry]): the next line. FERROR() is -1 when the end of the file ended it.
DV_BUILTIN(freadtxt) {
  const Reader reader{platform::Handle(args.integer_or(0, kFileCallFailed)), args.truth_or(2, false), "FreadTxt()"};
  const int64_t start = seek_fil(reader.file, 0, platform::Origin::current);
  file_error = start < 0 ? kFileErrorBadHandle : 0;
  if (start < 0) return vgs_empty_str;
  const size_t chunk = std::clamp(args.integer_or(1, kDefaultLineChunk), kSmallestLineChunk, kLargestChunk);
  return read_or_refuse(reader, [&] { return read_line(reader, start, chunk); });
}

// MEMOREAD(cFile, [lRetry]): the whole file. It does not look under SET DEFAULT.
DV_BUILTIN(memoread) {
  if (!args.is_text(0)) return vgs_empty_str;
  const auto file = open_fil(args.text(0));
  file_error = file.error();
  if (!file) return vgs_empty_str;
  return read_all({*file, args.truth_or(1, false), "MemoRead()"});
}

// FWRITE(nHandle, cBuffer, [nCount], [lRetry]): how many bytes it wrote, or -1.
DV_BUILTIN(fwrite) {
  const platform::Handle file(args.integer_or(0, kFileCallFailed));
  if (!file.is_open() || !args.is_text(1)) return kFileCallFailed;
  const std::string_view data = args.text(1).substr(0, std::max(args.integer_or(2, INT32_MAX), 0));
  if (data.empty()) return count_or_failure({});

  return count_or_failure(write_to(file, data, args.truth_or(3, false)));
}

// Neither makes a value: their callers hold no scope of temporaries. A read puts no more bytes into the buffer than it
// answers, so the buffer takes them in place, and what it held beyond them stays.
int read_into(int handle, std::string& buffer) {
  if (buffer.empty()) return count_or_failure_code({});
  return count_or_failure_code(read_fil(platform::Handle(handle), buffer.data(), buffer.size()));
}

int write_from(int handle, std::string_view bytes) {
  const platform::Handle file(handle);
  if (!file.is_open()) return kFileCallFailed;
  return count_or_failure_code(bytes.empty() ? Transfer{} : write_to(file, bytes, false));
}

}  // namespace dv
