#include "db/engine/pack/swap_note.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/file/transfer.h"
#include "core/settings.h"
#include "db/engine/lock/primitives.h"
#include "platform/filesystem.h"
#include "platform/lock.h"

namespace dv {
namespace {

using platform::File;
using platform::Status;

constexpr platform::ByteRange kWholeNote{0, 0};
// All of a note that has just been made, and so is empty: it needs no asking for the size.
constexpr platform::ByteRange kMadeNote{0, platform::kOpenEndedReach};
constexpr std::string_view kMade = "made ", kAside = "aside ", kMove = "move ", kReplace = "replace ";
constexpr std::string_view kSwap = "swap", kDone = "done", kBack = "back";

std::string folder_of(const std::string& path) {
  const std::string_view folder = platform::split_path(path).folder;
  return folder.empty() ? "." : std::string(folder);
}

// What a note says, as far as it got written.
struct Plan {
  std::vector<std::string> leftovers;  // made and aside
  std::vector<SwapNote::Rename> renames;
  bool swapped = false;
  bool settled = false;  // done or back: no rename is to be made again
};

void read_rename(std::string_view rest, bool replaces, Plan& plan) {
  const size_t tab = rest.find('\t');
  if (tab != rest.npos)
    plan.renames.push_back({std::string(rest.substr(0, tab)), std::string(rest.substr(tab + 1)), replaces});
}

// A line cut short by the death of its writer has no newline and is not taken.
Plan plan_of(std::string_view text) {
  Plan plan;
  for (size_t end; (end = text.find('\n')) != text.npos; text.remove_prefix(end + 1)) {
    const std::string_view line = text.substr(0, end);
    if (line.starts_with(kMade)) plan.leftovers.emplace_back(line.substr(kMade.size()));
    if (line.starts_with(kAside)) plan.leftovers.emplace_back(line.substr(kAside.size()));
    if (line.starts_with(kMove)) read_rename(line.substr(kMove.size()), false, plan);
    if (line.starts_with(kReplace)) read_rename(line.substr(kReplace.size()), true, plan);
    if (line == kSwap) plan.swapped = true;
    if (line == kDone || line == kBack) plan.settled = true;
  }
  return plan;
}

// The note's paths as names in the table's `folder` (its path with the last "/"): a path names a file there by the name
// alone or with just that folder's path before it. False, leaving the plan as it was in part, for any other.
bool take_names_in(std::string_view folder, Plan& plan) {
  const auto localise = [&](std::string& path) {
    const platform::PathParts parts = platform::split_path(path);
    if (!parts.folder.empty() && parts.folder != folder) return false;
    if (!platform::Folder::is_plain_name(parts.name)) return false;
    path = std::string(parts.name);
    return true;
  };
  return std::ranges::all_of(plan.leftovers, localise) &&
         std::ranges::all_of(plan.renames, [&](auto& rename) { return localise(rename.from) && localise(rename.to); });
}

// ---- What a replacement of this table writes ----
// A note that came with the table's folder may have been written by anyone. It is followed only where it has the shape
// that a replacement gives it, and names only the table's files and the new and old ones made beside them.

struct Parts {
  std::string_view folder, stem;
};

Parts parts_of(std::string_view path) {
  const platform::PathParts split = platform::split_path(path);
  const size_t dot = std::min(split.name.rfind('.'), split.name.size());
  return {split.folder, split.name.substr(0, dot)};
}

constexpr std::string_view kDigits = "0123456789";
constexpr size_t kFewestTagDigits = 5;  // the process number, as a replacement writes it

// new or old, the tag (a process number of five digits or more, maybe with _N), an extension. A table of the user's
// own, such as old2023.dbf, has too short a number to be taken for one.
bool is_work_name(std::string_view name, std::string_view kind) {
  if (!name.starts_with(kind)) return false;
  name.remove_prefix(kind.size());
  const size_t dot = name.find('.');
  if (dot == name.npos) return false;
  const std::string_view tag = name.substr(0, dot);
  const size_t digits = std::min(tag.find_first_not_of(kDigits), tag.size());
  const std::string_view rest = tag.substr(digits);
  return digits >= kFewestTagDigits &&
         (rest.empty() || (rest.size() > 1 && rest[0] == '_' && rest.find_first_not_of(kDigits, 1) == rest.npos));
}

// The tag and extension of a work name: all but its "new" or "old".
std::string_view tail_of(std::string_view name) { return name.substr(std::min<size_t>(3, name.size())); }

// A table's file is `table` or beside it with its stem; its new and old ones are beside it with one tag.
bool is_table_file(std::string_view path, const Parts& table) {
  const Parts file = parts_of(path);
  return file.folder == table.folder && file.stem == table.stem && !file.stem.empty();
}

bool is_work_file(std::string_view path, std::string_view kind, const Parts& table, std::string_view tag_and_ext) {
  const platform::PathParts file = platform::split_path(path);
  return file.folder == table.folder && tail_of(file.name) == tag_and_ext && is_work_name(file.name, kind);
}

bool renames_fit(const std::vector<SwapNote::Rename>& renames, const std::string& table_path) {
  const Parts table = parts_of(table_path);
  const size_t files = renames.size() / 2;
  if (renames.size() == 1) {
    const std::string_view from = platform::split_path(renames[0].from).name;
    return renames[0].replaces && renames[0].to == table_path &&
           platform::split_path(renames[0].from).folder == table.folder && is_work_name(from, "new");
  }
  if (renames.empty() || renames.size() % 2 != 0 || renames[0].from != table_path) return false;
  const std::string_view tag = tail_of(parts_of(renames[0].to).stem);
  for (size_t i = 0; i < files; ++i) {
    const SwapNote::Rename &away = renames[i], &in = renames[renames.size() - 1 - i];
    const std::string_view tag_and_ext = tail_of(platform::split_path(away.to).name);
    if (away.replaces || in.replaces || !is_table_file(away.from, table) || in.to != away.from ||
        tail_of(parts_of(away.to).stem) != tag || !is_work_file(away.to, "old", table, tag_and_ext) ||
        !is_work_file(in.from, "new", table, tag_and_ext)) {
      return false;
    }
  }
  return true;
}

bool leftovers_fit(const std::vector<std::string>& leftovers, const Parts& table) {
  return std::ranges::all_of(leftovers, [&](const std::string& path) {
    const platform::PathParts file = platform::split_path(path);
    return file.folder == table.folder && (is_work_name(file.name, "new") || is_work_name(file.name, "old"));
  });
}

// A table, its memo file and its .dbv file, each with a made and an aside line and two renames. Matching the renames
// against the folder takes time that grows with their square, so a note of more is refused before that.
constexpr size_t kMostFiles = 3;

bool fits(const Plan& plan, const std::string& table_path) {
  if (plan.leftovers.size() > 2 * kMostFiles || plan.renames.size() > 2 * kMostFiles) return false;
  return leftovers_fit(plan.leftovers, parts_of(table_path)) &&
         (!plan.swapped || renames_fit(plan.renames, table_path));
}

// `id` is the note's own as its open learnt it, or none.
bool is_named(const File& note, platform::FileId id, const std::string& path) {
  if (id == platform::FileId{}) {
    const auto here = note.identity();
    if (!here) return false;
    id = *here;
  }
  const auto named = platform::file_info(path);
  return named && named->id == id;
}

using platform::Folder;
using Paths = std::set<std::string>;

// The files that are there after the first `count` renames. A path is there at the start when it first comes as a
// source, or as the target of a rename that replaces.
Paths after(const std::vector<SwapNote::Rename>& renames, size_t count) {
  Paths there, seen;
  for (const SwapNote::Rename& rename : renames) {
    if (seen.insert(rename.from).second) there.insert(rename.from);
    if (seen.insert(rename.to).second && rename.replaces) there.insert(rename.to);
  }
  for (size_t i = 0; i < count; ++i) {
    there.erase(renames[i].from);
    there.insert(renames[i].to);
  }
  return there;
}

// Only plain files are renamed: a link moved under the table's name would lead its next open elsewhere.
bool only_plain_files(const Folder& folder, const std::vector<SwapNote::Rename>& renames) {
  for (const SwapNote::Rename& rename : renames) {
    for (const std::string* name : {&rename.from, &rename.to}) {
      const auto info = folder.info(*name);
      if (info ? !info->is_regular() : info.error() != ENOENT) return false;
    }
  }
  return true;
}

std::optional<size_t> renames_made(const Folder& folder, const std::vector<SwapNote::Rename>& renames) {
  Paths there;
  for (const SwapNote::Rename& rename : renames) {
    for (const std::string* name : {&rename.from, &rename.to}) {
      if (folder.has(*name)) there.insert(*name);
    }
  }
  for (size_t count = 0; count <= renames.size(); ++count) {
    if (after(renames, count) == there) return count;
  }
  return std::nullopt;
}

// Once the renames are made, the note says so before anything goes: a recovery that dies while it removes the rest
// leaves a set of files that no point of the swap has, which would keep the note and the rest for good.
bool settle(const File& note, std::string_view text) {
  const std::string line = std::string(text.empty() || text.back() == '\n' ? "" : "\n") + std::string(kDone) + '\n';
  return note.write_at(static_cast<std::int64_t>(text.size()), line).moved(line.size()) && vgsSyncFile(note);
}

// A replacement makes files, which go by one unlink each. A folder under such a name was put there by someone else.
const std::string* first_folder(const Folder& folder, const std::vector<std::string>& names) {
  const auto is_folder = [&](const std::string& name) {
    const auto info = folder.info(name);
    return info && info->is_folder();
  };
  const auto found = std::ranges::find_if(names, is_folder);
  return found == names.end() ? nullptr : &*found;
}

bool remove_leftovers(const Folder& folder, const std::vector<std::string>& names) {
  bool removed = true;
  for (const std::string& name : names) {
    if (folder.has(name)) removed &= static_cast<bool>(folder.remove(name));
  }
  return removed;
}

}  // namespace

Status SwapNote::start(const std::string& table_path) {
  path_ = path_for(table_path);
  constexpr int kAttempts = 3;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    platform::FileId id;
    auto made = File::open(path_, {.access = platform::Access::read_write, .create = true, .exclusive = true}, &id);
    if (!made) return made.status();
    file_ = std::move(*made);
    if (const Status locked = platform::lock(file_, kMadeNote, platform::LockKind::exclusive); !locked) {
      (void)platform::remove_file(path_);
      file_ = File();
      return locked;
    }
    // Before the lock, an open of the table may have taken the empty note for a dead one's and removed it.
    if (is_named(file_, id, path_)) return {};
    file_ = File();
  }
  return Status(EAGAIN);
}

Status SwapNote::add(std::string_view line) {
  const std::string text = std::string(line) + '\n';
  const platform::Transfer put = file_.write(text);
  return put.moved(text.size()) ? Status() : Status(put.error != 0 ? put.error : EIO);
}

Status SwapNote::swap(const std::vector<Rename>& renames, bool durable) {
  for (const Rename& rename : renames) {
    const std::string_view kind = rename.replaces ? kReplace : kMove;
    if (const Status added = add(std::string(kind) + rename.from + '\t' + rename.to); !added) return added;
  }
  if (const Status added = add(kSwap); !added || !durable) return added;
  if (const Status synced = vgsSyncFile(file_); !synced) return synced;
  return platform::sync_folder(folder_of(path_));
}

Status SwapNote::settle(Outcome outcome, bool durable) {
  const Status added = add(outcome == Outcome::done ? kDone : kBack);
  return added && durable ? vgsSyncFile(file_) : added;
}

Status SwapNote::finish() {
  if (!is_open()) return {};
  const Status removed = platform::remove_file(path_);
  file_ = File();
  return removed;
}

namespace {

constexpr int kMostLinks = 40;

}  // namespace

// The file that the name leads to may be missing just then, as the links to it are followed.
std::string real_table_path(const std::string& table_path) {
  std::string path = table_path;
  for (int links = 0; links < kMostLinks; ++links) {
    if (auto real = platform::real_path(path)) return std::move(*real);
    const auto target = platform::link_target(path);
    if (!target) break;
    path = target->starts_with('/') ? *target : platform::join_path(platform::split_path(path).folder, *target);
  }
  const platform::PathParts parts = platform::split_path(path);
  const auto folder = platform::real_path(parts.folder.empty() ? "." : std::string(parts.folder));
  return folder ? platform::join_path(*folder, parts.name) : path;
}

Recovery recover_swap(const std::string& given_path, platform::Wait wait) {
  return recover_swap_at_real_path(real_table_path(given_path), wait);
}

namespace {

using Outcome = Recovery::Outcome;

// With Wait::yes, tries again with growing pauses until SET LOCK WAIT has passed.
Status lock_note(const File& note, platform::Wait wait) {
  constexpr int kLongestPauseMs = 100;
  const Stopwatch waiting;
  for (int pause_ms = 1;; pause_ms = std::min(2 * pause_ms, kLongestPauseMs)) {
    const Status locked = platform::lock(note, kWholeNote, platform::LockKind::exclusive);
    if (locked.error() != EAGAIN || wait == platform::Wait::no || waiting.seconds() >= settings.lock_wait_seconds) {
      return locked;
    }
    platform::sleep_ms(pause_ms);
  }
}

// A replacement writes a few lines for each of its files, with at most two paths on each.
constexpr size_t kLongestNote = size_t{1} << 20;

// Follows the note of the table `table` in `folder`, which its caller has open and locked.
Recovery::Outcome follow(const Folder& folder, const File& note, std::string_view table, std::string& reason) {
  std::string text(kLongestNote + 1, '\0');
  const platform::Transfer got = note.read_at(0, text.data(), text.size());
  if (got.error != 0) return Outcome::failed;
  if (got.count > kLongestNote) {
    reason = "is longer than any that a PACK or ZAP writes";
    return Outcome::refused;
  }
  text.resize(got.count);
  Plan plan = plan_of(text);
  if (!take_names_in(platform::split_path(table).folder, plan)) {
    reason = "names a file outside the table's folder";
    return Outcome::refused;
  }
  const std::string name(platform::split_path(table).name);
  if (!fits(plan, name)) {
    reason = "names other files than a PACK or ZAP of the table makes";
    return Outcome::refused;
  }
  if (const std::string* leftover = first_folder(folder, plan.leftovers)) {
    reason = "names " + *leftover + ", which is a folder";
    return Outcome::refused;
  }
  if (plan.swapped && !plan.settled) {
    if (!only_plain_files(folder, plan.renames)) {
      reason = "names a link or another file that is not a plain one";
      return Outcome::refused;
    }
    const std::optional<size_t> made = renames_made(folder, plan.renames);
    if (!made) {
      reason = "describes renames that the files in the folder match at no step";
      return Outcome::refused;
    }
    for (size_t i = *made; i < plan.renames.size(); ++i) {
      const SwapNote::Rename& rename = plan.renames[i];
      const auto replace = rename.replaces ? platform::Replace::yes : platform::Replace::no;
      if (!folder.rename(rename.from, rename.to, replace)) return Outcome::failed;
    }
  }
  // The table must stand under its name on the disk before the note that could restore it goes.
  if (!folder.sync()) return Outcome::failed;
  if (plan.swapped && !plan.settled && !settle(note, text)) return Outcome::failed;
  return remove_leftovers(folder, plan.leftovers) && folder.remove(SwapNote::path_for(name)) ? Outcome::clear
                                                                                             : Outcome::failed;
}

}  // namespace

Recovery recover_swap_at_real_path(const std::string& table_path, platform::Wait wait) {
  Recovery recovery{.note = SwapNote::path_for(table_path)};
  const auto outcome = [&](Outcome found, std::string reason = {}) {
    recovery.outcome = found;
    recovery.reason = std::move(reason);
    return recovery;
  };
  // Most tables have no note beside them, which is told without opening their folder.
  if (const auto found = platform::link_info(recovery.note); !found && found.error() == ENOENT) {
    return outcome(Outcome::clear);
  }
  const auto folder = Folder::open(folder_of(table_path));
  if (!folder) return outcome(folder.error() == ENOENT ? Outcome::clear : Outcome::failed);
  const std::string name = SwapNote::path_for(std::string(platform::split_path(table_path).name));
  platform::FileId id;
  auto note = folder->open_file(name, {.access = platform::Access::read_write, .regular_only = true}, &id);
  if (!note && note.error() == ENOENT) return outcome(Outcome::clear);
  if (!note && (note.error() == ELOOP || note.error() == platform::kNotRegularFile)) {
    return outcome(Outcome::refused, "is not a plain file");
  }
  if (!note) return outcome(Outcome::failed);
  if (const Status locked = lock_note(*note, wait); !locked) {
    return outcome(locked.error() != EAGAIN      ? Outcome::failed
                   : wait == platform::Wait::yes ? Outcome::held
                                                 : Outcome::at_work);
  }
  // Whoever had it locked before may have finished and removed it.
  const auto named = folder->info(name);
  if (!named || named->id != id) return outcome(Outcome::clear);
  // Another name may lie anywhere, and what the recovery writes into the note would reach that file too.
  if (named->links > 1) return outcome(Outcome::refused, "has other names than this one");
  std::string reason;
  const Outcome followed = follow(*folder, *note, table_path, reason);
  return outcome(followed, std::move(reason));
}

}  // namespace dv
