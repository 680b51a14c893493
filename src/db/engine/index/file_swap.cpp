#include "db/engine/index/file_swap.h"

#include "core/error/raise.h"
#include "core/file/open.h"
#include "core/file/transfer.h"
#include "db/engine/index/order.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

// The extension of the new file's name beside the old one, until it takes the old one's name.
constexpr const char* kWorkExtension = ".idx";
// An index is shared as its table is, so it gets the mode that tables get: everyone who can use the table must keep
// its orders up to date. One that replaces another gets the other's.
constexpr unsigned kIndexPermissions = platform::kDefaultPermissions;

std::string folder_of(const std::string& path) {
  const std::string_view folder = platform::split_path(path).folder;
  return folder.empty() ? "." : std::string(folder);
}

// What the disk refused is told, as a user asks for no file by that name.
bool report_creation(const std::string& path, int error) {
  report_create_error(path, path, error);
  return false;
}

}  // namespace

bool must_build_in_place(const DataFile& file, bool shared) {
  return shared || !other_handles_of(file.handle()).empty();
}

bool IndexSwap::create(IndexFile& built) {
  if (old_) {
    replacement_.emplace(std::vector<Replacement::Member>{{old_, &built.data(), kWorkExtension}});
    if (replacement_->create(folder_of(old_->path()))) return true;
    const int error = replacement_->failure().error;
    folder_refuses_ = error == EACCES || error == EPERM;
    return !folder_refuses_ && report_creation(replacement_->failure().from, error);
  }
  auto made = platform::File::open_unnamed(folder_of(path_), kIndexPermissions);
  if (!made && made.error() == EOPNOTSUPP) {
    made = create_fil(path_, kIndexPermissions);  // which reports its failure
    if (!made) return false;
    named_ = true;
  }
  if (!made) return report_creation(path_, made.error());
  built.data() = DataFile::made_here(std::move(*made), path_, platform::Access::read_write);
  return true;
}

bool IndexSwap::report_rename(const Replacement::Failure& failure) const {
  vgs_rte(Err::file_status, describe_rename(failure));
  return false;
}

bool IndexSwap::install(IndexFile& built, bool lock) {
  DataFile& fresh = built.data();
  if (replacement_ && !replacement_->stage()) return report_rename(replacement_->failure());
  if (lock && !lock_index_file(fresh, true)) return false;
  if (replacement_) return replacement_->install() || report_rename(replacement_->failure());
  platform::Status status = vgsSyncFile(fresh.handle());
  fresh.mark_synced();
  if (status && !named_) status = platform::link_unnamed(fresh.handle(), path_);
  // Until the folder is on the disk, a power loss could take the new name away again.
  if (status) status = platform::sync_folder(folder_of(path_));
  if (status) return true;
  return report_rename({fresh.path(), path_, status.error()});
}

}  // namespace dv
