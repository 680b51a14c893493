#include "db/engine/pack/replacement.h"

#include <algorithm>

#include "core/file/transfer.h"
#include "core/util/format.h"
#include "platform/filesystem.h"
#include "platform/system.h"

namespace dv {
namespace {

using platform::Replace;
using platform::Status;

std::string new_name(std::string_view folder, const std::string& tag, const char* extension) {
  return platform::join_path(folder, "new" + tag + extension);
}

}  // namespace

Replacement::Replacement(std::vector<Member> members) {
  for (const Member& member : members) files_.push_back({member});
}

Replacement::~Replacement() {
  for (const std::string& path : leftovers_) (void)platform::remove_file(path);
  // A way back that stopped half-way leaves the note, by which the next open or PACK finishes the renames.
  if (settled_) (void)note_.finish();
}

bool Replacement::fail(std::string from, std::string to, int error) {
  failure_ = {std::move(from), std::move(to), error};
  return false;
}

bool Replacement::find_targets() {
  for (File& file : files_) {
    const auto target = platform::real_path(file.live->path());
    const auto info = file.live->handle().info();
    if (!target || !info) return fail(file.live->path(), file.live->path(), target ? info.error() : target.error());
    // Whatever has come under the name since the table was opened is not this command's to replace.
    if (!file.live->is_still_named()) return fail(*target, *target, EEXIST);
    file.target = *target;
    file.permissions = info->permissions();
  }
  return true;
}

// False when any of the names is taken.
bool Replacement::name_files(const std::string& tag) {
  return std::ranges::all_of(files_, [&](File& file) {
    const std::string_view folder = platform::split_path(file.target).folder;
    file.beside = new_name(folder, tag, file.extension);
    file.aside = platform::join_path(folder, "old" + tag + file.extension);
    return !platform::exists(file.beside) && !platform::exists(file.aside);
  });
}

bool Replacement::create_at(File& file, const std::string& path) {
  constexpr unsigned kOwnerOnly = 0600;
  constexpr auto kAccess = platform::Access::read_write;
  platform::FileId id;
  auto made = platform::File::open(
      path, {.access = kAccess, .create = true, .exclusive = true, .permissions = kOwnerOnly}, &id);
  if (!made) return fail(path, file.target, made.error());
  leftovers_.push_back(path);
  *file.fresh = DataFile(std::move(*made), path, kAccess, id);
  return true;
}

// A file in the work folder has no name there, so that a process that dies leaves nothing in it, and no note need name
// a file outside the table's folder. Where the file system has no such files, the new one is made beside the old.
bool Replacement::create_in_work_folder(File& file, const std::string& work_folder, const std::string& tag) {
  constexpr unsigned kOwnerOnly = 0600;
  auto made = platform::File::open_unnamed(work_folder, kOwnerOnly);
  if (!made && made.error() == EOPNOTSUPP) return create_at(file, file.beside);
  const std::string shown = new_name(work_folder, tag, file.extension);  // for messages
  if (!made) return fail(shown, file.target, made.error());
  *file.fresh = DataFile(std::move(*made), shown, platform::Access::read_write);
  return true;
}

// Each file is in the note before it can be on the disk.
bool Replacement::note_files() {
  return std::ranges::all_of(files_, [&](const File& file) {
    Status noted = note_.made(file.beside);
    if (noted && files_.size() > 1) noted = note_.aside(file.aside);
    return noted || fail(SwapNote::path_for(files_[0].target), file.target, noted.error());
  });
}

bool Replacement::create(const std::string& work_folder) {
  if (!find_targets()) return false;
  // What a PACK that died half-way left is finished first, so that this one starts from the table alone. Its note keeps
  // this one's from being made, which is how it shows.
  const std::string& table = files_[0].target;  // with its links resolved
  Status started = note_.start(table);
  if (started.error() == EEXIST) {
    (void)recover_swap_at_real_path(table);
    started = note_.start(table);
  }
  if (!started) return fail(SwapNote::path_for(table), table, started.error());
  const std::string process = format("%05d", platform::process_id());
  std::string tag = process;
  for (int n = 1; !name_files(tag); ++n) tag = format("%s_%d", process.c_str(), n);
  if (!note_files()) return false;
  return std::ranges::all_of(files_, [&](File& file) {
    return work_folder.empty() ? create_at(file, file.beside) : create_in_work_folder(file, work_folder, tag);
  });
}

bool Replacement::bring_beside(File& file) {
  const std::string from = file.fresh->path();
  if (file.fresh->is_at(file.beside)) return true;

  Status status = platform::link_unnamed(file.fresh->handle(), file.beside);
  if (status) {
    leftovers_.push_back(file.beside);
    file.fresh->renamed(file.beside);
  } else if (status.error() == EXDEV) {
    const DataFile work = std::move(*file.fresh);
    if (!create_at(file, file.beside)) return false;
    status = work.handle().seek(0).status();
    if (status) status = platform::copy_contents(work.handle(), file.fresh->handle());
  }
  return status || fail(from, file.beside, status.error());
}

bool Replacement::stage() {
  return std::ranges::all_of(files_, [&](File& file) {
    if (!bring_beside(file)) return false;
    // Some file systems have no permissions to set.
    (void)file.fresh->handle().set_permissions(file.permissions);
    const Status synced = vgsSyncFile(file.fresh->handle());
    file.fresh->mark_synced();
    return synced || fail(file.beside, file.target, synced.error());
  });
}

std::vector<SwapNote::Rename> Replacement::renames() const {
  if (files_.size() == 1) return {{files_[0].beside, files_[0].target, true}};
  std::vector<SwapNote::Rename> renames;
  for (const File& file : files_) renames.push_back({file.target, file.aside});
  for (auto file = files_.rbegin(); file != files_.rend(); ++file) renames.push_back({file->beside, file->target});
  return renames;
}

bool Replacement::exchange_sets(const std::vector<SwapNote::Rename>& moves) {
  size_t done = 0;
  Status status;
  while (done < moves.size() && (status = platform::rename_file(moves[done].from, moves[done].to, Replace::no))) ++done;
  if (status) return true;

  fail(moves[done].from, moves[done].to, status.error());
  while (done > 0 && platform::rename_file(moves[done - 1].to, moves[done - 1].from, Replace::no)) --done;
  if (done > 0 || !note_.settle(SwapNote::Outcome::back, true)) keep_all();
  return false;
}

// For the next open or PACK, which finishes the renames by the note.
void Replacement::keep_all() {
  leftovers_.clear();
  settled_ = false;
}

bool Replacement::install() {
  const std::vector<SwapNote::Rename> moves = renames();
  if (const Status noted = note_.swap(moves, files_.size() > 1); !noted) {
    return fail(SwapNote::path_for(files_[0].target), files_[0].target, noted.error());
  }
  if (files_.size() > 1) {
    if (!exchange_sets(moves)) return false;
  } else if (const Status status = platform::rename_file(files_[0].beside, files_[0].target, Replace::yes); !status) {
    return fail(files_[0].beside, files_[0].target, status.error());
  }
  // Until the folder is on the disk, a power loss could bring back the old table after the command has succeeded.
  const bool on_disk =
      static_cast<bool>(platform::sync_folder(std::string(platform::split_path(files_[0].target).folder)));
  for (const File& file : files_) {
    file.fresh->renamed(file.live->path());
    std::erase(leftovers_, file.beside);
    if (files_.size() > 1) leftovers_.push_back(file.aside);
  }
  // The old files go only once the note says that the renames are not to be made again. Where the folder could not be
  // put on the disk, the note stays with them, and the next open or PACK syncs the folder and finishes.
  if (!on_disk || !note_.settle(SwapNote::Outcome::done, files_.size() > 1)) keep_all();
  return true;
}

std::string describe_rename(const Replacement::Failure& failure) {
  return format("Could not rename;%s to %s;error code = %d (%s)", failure.from.c_str(), failure.to.c_str(),
                failure.error, platform::error_text(failure.error).c_str());
}

}  // namespace dv
