#include "platform/stream.h"

#include "platform/posix.h"

namespace dv::platform {
namespace {

constexpr int kStandardStreamCount = 3;
int open_stream_count = 0;

struct ModeForms {
  OpenMode open;
  const char* c_mode;
};

// In the order of StreamMode.
constexpr ModeForms kModeForms[] = {
    {{}, "r"},
    {{.access = Access::read_write, .create = true, .truncate = true}, "w+"},
    {{.access = Access::read_write, .create = true, .append = true}, "a+"},
};

const ModeForms& forms_of(StreamMode mode) { return kModeForms[static_cast<int>(mode)]; }

// The C library refuses a stream that could read on a descriptor that cannot, such as a pipe's.
std::FILE* c_stream_over(Handle file, StreamMode mode) {
  if (std::FILE* stream = ::fdopen(file.descriptor(), forms_of(mode).c_mode)) return stream;
  if (mode == StreamMode::read) return nullptr;
  return ::fdopen(file.descriptor(), mode == StreamMode::append ? "a" : "w");
}

}  // namespace

Stream::Stream(Stream&& other) noexcept { *this = std::move(other); }

Stream& Stream::operator=(Stream&& other) noexcept {
  if (this != &other) {
    (void)close();
    stream_ = std::exchange(other.stream_, nullptr);
    process_ = std::move(other.process_);
  }
  return *this;
}

Stream::~Stream() { (void)close(); }

Result<Stream> Stream::open(const std::string& path, StreamMode mode, bool regular_only) {
  OpenMode open_mode = forms_of(mode).open;
  open_mode.regular_only = regular_only;
  auto file = File::open(path, open_mode);
  if (!file) return file.status();
  return over(std::move(*file), mode);
}

Result<Stream> Stream::over(File file, StreamMode mode) {
  Stream stream;
  stream.stream_ = c_stream_over(file, mode);
  if (!stream.is_open()) return posix::last_error();
  file.release();
  ++open_stream_count;
  return stream;
}

Result<Stream> Stream::pipe_to(Command command) {
  command.input = Redirect::pipe;
  auto process = Process::start(command);
  if (!process) return process.status();
  auto stream = over(std::move(process->input()), StreamMode::replace);
  if (stream) stream->process_ = std::move(*process);
  return stream;
}

Handle Stream::handle() const { return handle_of(stream_); }

Status Stream::write(std::string_view text) {
  if (!is_open()) return Status(EBADF);
  if (text.empty() || std::fwrite(text.data(), 1, text.size(), stream_) == text.size()) return {};
  return posix::last_error();
}

std::optional<std::string> Stream::read_line() {
  int next = is_open() ? std::getc(stream_) : EOF;
  if (next == EOF) return std::nullopt;
  std::string line;
  for (; next != EOF && next != '\n'; next = std::getc(stream_)) line += static_cast<char>(next);
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

Status Stream::flush() { return is_open() ? posix::status_of(std::fflush(stream_)) : Status(EBADF); }

Status Stream::close() {
  if (!is_open()) return {};
  const bool lost_earlier = std::ferror(stream_) != 0;
  posix::forget_locks(handle().descriptor());
  const Status closed = posix::status_of(std::fclose(std::exchange(stream_, nullptr)));
  --open_stream_count;
  const bool command_failed = process_.id() != 0 && process_.wait().value_or(-1) != 0;
  if (command_failed || (closed && lost_earlier)) return Status(EIO);
  return closed;
}

Handle handle_of(std::FILE* stream) { return stream != nullptr ? Handle(::fileno(stream)) : Handle(); }

int flush_all_streams() {
  std::fflush(nullptr);
  return kStandardStreamCount + open_stream_count;
}

}  // namespace dv::platform
