#include "app/files.h"

#include <algorithm>
#include <cstring>

#include "app/failure.h"
#include "builtins/file/read_write.h"
#include "core/file/open.h"
#include "core/trace/trace.h"
#include "platform/filesystem.h"

namespace dv::app {
namespace {

int file_error() { return call("ferror").integer(); }

std::string trouble(const char* action, const std::string& name) {
  const int error = file_error();
  return format("cannot %s %s%s%s", action, name.c_str(), error ? ": " : "", error ? std::strerror(error) : "");
}

// FREAD(handle, @buffer, LEN(buffer)) into SPACE(size). While a trace is on the functions themselves run, so that the
// trace shows every step as before; else their C++ form does, and the blanks only fill what the read left.
int read_space(Statement where, int handle, std::string& buffer, size_t size) {
  if (!looks_on(Looking::any_trace)) {
    buffer.resize(size);
    const int bytes = read_into(handle, buffer);
    std::fill(buffer.begin() + std::max(bytes, 0), buffer.end(), ' ');
    return bytes;
  }
  const TemporaryScope temporaries;
  const Held space(call("space", size));
  const int bytes = where.call("fread", handle, by_ref(space), size).integer();
  buffer = space.string();
  return bytes;
}

// FWRITE(handle, text), the same way.
int write_text(Statement where, int handle, std::string_view text) {
  if (!looks_on(Looking::any_trace)) return write_from(handle, text);
  const TemporaryScope temporaries;
  return where.call("fwrite", handle, text, text.size()).integer();
}

unsigned narrowed_permissions(const platform::FileInfo& source, const platform::FileInfo& copy, unsigned mask) {
  constexpr unsigned kGroupBits = 070;
  const unsigned both = source.permissions() & (platform::kDefaultPermissions & ~mask);
  return source.group == copy.group ? both : both & ~kGroupBits;
}

// FCREATE, with the creation mask that holds before and after it, which only this process could change.
int create_for_owner(Statement where, const std::string& name, unsigned& creation_mask) {
  const platform::OwnerOnlyCreation owner_only;
  creation_mask = owner_only.mask_before();
  return where.call("fcreate", name).integer();
}

}  // namespace

platform::File open_plain(const std::string& name) {
  auto file = open_fil(name, {.access = platform::Access::read, .regular_only = true});
  if (!file) fail(format("cannot open %s: %s", name.c_str(), platform::error_text(file.error()).c_str()));
  return std::move(*file);
}

// The statement has reported its line; the open is FOPEN's own.
InputFile::InputFile(Statement, std::string name) : name_(std::move(name)), handle_(open_plain(name_).release()) {}

// A page passes here in some dozens of pieces.
InputFile::Chunk InputFile::read(Statement where, size_t size) {
  const int bytes = read_space(where, handle_, chunk_, size);
  if (bytes < 0 || (static_cast<size_t>(bytes) < size && file_error() != 0)) {
    const std::string reason = trouble("read", name_);
    if (made_ != nullptr) made_->refuse(reason);
    fail(reason);
  }
  return {chunk_, static_cast<size_t>(bytes)};
}

const platform::Result<platform::FileInfo>& InputFile::info() const {
  if (!info_) info_ = platform::Handle(handle_).info();
  return *info_;
}

int64_t InputFile::size() const {
  const auto& described = info();
  if (!described) {
    fail(format("cannot read %s: %s", name_.c_str(), platform::error_text(described.status().error()).c_str()));
  }
  return described->size;
}

void InputFile::close(Statement where) { where.call("fclose", handle_); }

OutputFile::OutputFile(Statement where, std::string name)
    : name_(std::move(name)), handle_(where.call("fcreate", name_).integer()) {
  if (handle_ < 0) fail(trouble("create", name_));
}

OutputFile::OutputFile(Statement where, std::string name, const InputFile& source) : name_(std::move(name)) {
  unsigned creation_mask = 0;
  handle_ = create_for_owner(where, name_, creation_mask);
  if (handle_ < 0) fail(trouble("create", name_));
  limit_permissions_to(source, creation_mask);
}

void OutputFile::limit_permissions_to(const InputFile& source, unsigned creation_mask) {
  const platform::Handle copy(handle_);
  const auto& from = source.info();
  const auto made = copy.info();
  const platform::Status set = !from   ? from.status()
                               : !made ? made.status()
                                       : copy.set_permissions(narrowed_permissions(*from, *made, creation_mask));
  if (!set) {
    refuse(format("cannot set the permissions of %s: %s", name_.c_str(), platform::error_text(set.error()).c_str()));
  }
}

void OutputFile::write(Statement where, std::string_view text) {
  const QuietErrors quiet;  // the runtime's own report does not know the name
  if (!text.empty() && write_text(where, handle_, text) != std::ssize(text)) give_up();
}

void OutputFile::close(Statement where) {
  if (!where.call("fclose", handle_).is_true()) give_up();
}

void OutputFile::refuse(const std::string& message) {
  erase();
  fail(message);
}

void OutputFile::erase() const { call("ferase", name_); }

void OutputFile::give_up() { refuse(trouble("write", name_)); }

}  // namespace dv::app
