#include "db/engine/file/data_file.h"

#include <algorithm>
#include <cinttypes>

#include "core/error/raise.h"
#include "core/file/open.h"
#include "core/file/transfer.h"
#include "core/settings.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

using platform::Access;
using platform::Handle;

// The identity of a file made here is asked for when it is first compared.
struct OpenFile {
  int descriptor;
  std::optional<platform::FileId> known_id;
  Access access;

  const platform::FileId& id() {
    if (!known_id) known_id = Handle(descriptor).identity().value_or({});
    return *known_id;
  }
};

// Never destroyed, as files may still close while the process exits.
std::vector<OpenFile>& open_files() {
  static auto* files = new std::vector<OpenFile>;
  return *files;
}

void forget(Handle file) {
  std::erase_if(open_files(), [&](const OpenFile& entry) { return entry.descriptor == file.descriptor(); });
}

std::string span_text(const std::string& path, Handle file, int64_t offset, size_t size) {
  return format("'%s' fd=%d, %zu bytes %" PRId64 "...%" PRId64, path.c_str(), file.descriptor(), size, offset,
                offset + static_cast<int64_t>(size) - 1);
}

// A short transfer with no error is the end of the file, which the system has no text for.
std::string attempts_text(int error, const char* caller) {
  const std::string reason = error != 0 ? " (" + platform::error_text(error) + ")" : "";
  return format("errno=%d%s, tried 1 times for %f seconds;invoked from %s", error, reason.c_str(),
                file_retry.timeout_seconds, caller);
}

}  // namespace

DataFile::DataFile(platform::File file, std::string path, Access access, const platform::FileId& id)
    : file_(std::move(file)),
      path_(std::move(path)),
      id_(id != platform::FileId{} ? id : file_.identity().value_or({})) {
  open_files().push_back({file_.descriptor(), id_, access});
}

DataFile DataFile::made_here(platform::File file, std::string path, Access access) {
  DataFile made;
  made.file_ = std::move(file);
  made.path_ = std::move(path);
  made.id_.reset();
  open_files().push_back({made.file_.descriptor(), std::nullopt, access});
  return made;
}

const platform::FileId& DataFile::id() const {
  if (!id_) id_ = file_.identity().value_or({});
  return *id_;
}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  (void)close();
  file_ = std::move(other.file_);
  path_ = std::move(other.path_);
  id_ = other.id_;
  unsynced_ = other.unsynced_;
  mapped_ = std::move(other.mapped_);
  return *this;
}

DataFile::~DataFile() { (void)close(); }

bool DataFile::is_at(const std::string& path) const {
  if (!is_open()) return false;
  const auto info = platform::file_info(path);
  return info && info->id == id();
}

platform::Status DataFile::close() {
  if (is_open()) forget(file_);
  unsynced_ = false;
  mapped_.release();
  return file_.close();
}

void DataFile::map_for_reading(int64_t size) {
  if (size >= least_mapped_size && mapped_.is_empty()) mapped_ = platform::MappedView::of(file_, size);
}

platform::Status DataFile::truncate(int64_t size) {
  mapped_.shorten(size);
  return file_.truncate(size);
}

platform::Transfer DataFile::read(int64_t offset, void* buffer, size_t size, Reading reading) const {
  if (reading == Reading::scattered && mapped_.copy(offset, buffer, size)) return {size, 0};
  return read_fil_retry_at(file_, offset, buffer, size, FailureReport::none, "DataFile::read()");
}

bool DataFile::read_all(int64_t offset, void* buffer, size_t size, const char* caller, Reading reading) const {
  const platform::Transfer got = read(offset, buffer, size, reading);
  if (got.moved(size)) return true;
  vgs_rte_io(Err::file_read, format("Could not READ file %s;could read only %zu bytes;%s",
                                    span_text(path_, file_, offset, size).c_str(), got.count,
                                    attempts_text(got.error, caller).c_str()));
  return false;
}

platform::Transfer DataFile::try_write(int64_t offset, std::string_view bytes) {
  unsynced_ = true;
  return write_fil_retry_at(file_, offset, bytes.data(), bytes.size(), FailureReport::none, "DataFile::write()");
}

void DataFile::report_write(int64_t offset, size_t size, int error, const char* caller) const {
  vgs_rte_io(Err::file_write,
             format("Could not WRITE file %s;%s", span_text(path_, file_, offset, size).c_str(),
                    attempts_text(error, caller).c_str()),
             error);
}

bool DataFile::write(int64_t offset, std::string_view bytes, const char* caller) {
  return overwrite(offset, bytes, {}, caller);
}

bool DataFile::overwrite(int64_t offset, std::string_view bytes, std::string_view before, const char* caller) {
  const platform::Transfer put = try_write(offset, bytes);
  if (put.moved(bytes.size())) return true;
  undo_write(offset, bytes.size(), before, put, caller);
  return false;
}

void DataFile::undo_write(int64_t offset, size_t size, std::string_view before, platform::Transfer put,
                          const char* caller) {
  if (const std::string_view lost = before.substr(0, put.count); !lost.empty()) (void)try_write(offset, lost);
  report_write(offset, size, put.error, caller);
}

bool DataFile::sync() {
  if (!is_open() || !unsynced_) return true;
  const platform::Status status = vgsSyncFile(file_);
  if (status) {
    unsynced_ = false;
    return true;
  }
  vgs_rte_io(Err::file_write, format("Could not write '%s' to the disk;%s", path_.c_str(),
                                     platform::error_text(status.error()).c_str()));
  return false;
}

platform::Result<DataFile> diOpenFile(std::string_view name, Access access, WhenOpen when_open) {
  // A FIFO or a device is no table, memo or index, and opening one could wait for ever.
  const platform::OpenMode mode{.access = access, .regular_only = true};
  FoundFile found = open_fil_search(name, mode);
  // Only the file layer can tell why a file that is there does not open. One that is not plain is always told of.
  const bool reported = found.error == platform::kNotRegularFile || (found.error != ENOENT && flags.open_error);
  if (!found && reported) found = open_fil_search(name, mode, {.report = true});
  if (!found) return platform::Status(found.error);
  const auto id = found.id != platform::FileId{} ? found.id : found.file.identity();
  if (!id) return id.status();

  const auto same_file = [&](OpenFile& entry) { return entry.id() == *id; };
  const auto in_other_mode = [&](OpenFile& entry) { return same_file(entry) && entry.access != access; };
  if (std::ranges::any_of(open_files(), same_file)) {
    if (when_open == WhenOpen::refuse) return platform::Status(EBUSY);
    if (when_open == WhenOpen::warn) {
      vgs_rte(Err::developer_warning,
              format("Note: file '%s';was already opened by this process,;creating new instance of it !",
                     found.path.c_str()));
    }
    if (std::ranges::any_of(open_files(), in_other_mode)) {
      vgs_rte(Err::developer_warning,
              "using an additional file descriptor;for already opened file;since open mode differs");
    }
  }
  return DataFile(std::move(found.file), std::move(found.path), access, *id);
}

bool diCloseFile(DataFile& file) {
  const int number = file.number();
  if (file.close()) return true;
  if (report_close_errors) vgs_rte_io(Err::file_close, format("Close error (for %d)  ", number));
  return false;
}

std::vector<Handle> other_handles_of(Handle file) {
  std::vector<Handle> others;
  const auto own = std::ranges::find(open_files(), file.descriptor(), &OpenFile::descriptor);
  if (own == open_files().end()) return others;
  for (OpenFile& entry : open_files()) {
    if (entry.descriptor != own->descriptor && entry.id() == own->id()) others.emplace_back(entry.descriptor);
  }
  return others;
}

}  // namespace dv
