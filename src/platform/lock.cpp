#include "platform/lock.h"

#include <fcntl.h>

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/posix.h"

namespace dv::platform {
namespace {

// The bytes from `begin` up to, not including, `end`.
struct Span {
  std::int64_t begin;
  std::int64_t end;

  bool contains(std::int64_t offset) const { return begin <= offset && offset < end; }
  bool overlaps(Span other) const { return begin < other.end && other.begin < end; }
};

struct Held {
  Lock asked;
  Span span;
};

using HeldList = std::vector<Held>;

// By descriptor. Never destroyed, as files may still close while the process exits.
std::unordered_map<int, HeldList>& held_lists() {
  static auto* lists = new std::unordered_map<int, HeldList>;
  return *lists;
}

HeldList& held_by(Handle file) { return held_lists()[file.descriptor()]; }

HeldList::iterator find_held(HeldList& held, ByteRange range) {
  return std::ranges::find(held, range, [](const Held& entry) { return entry.asked.range; });
}

std::optional<LockKind> strongest_at(const HeldList& held, std::int64_t offset) {
  std::optional<LockKind> strongest;
  for (const Held& entry : held) {
    if (entry.span.contains(offset) && strongest != LockKind::exclusive) strongest = entry.asked.kind;
  }
  return strongest;
}

Result<Span> resolve(Handle file, ByteRange range) {
  if (range.length == 0) {
    const auto size = file.size();
    if (!size) return size.status();
    range.length = *size + kOpenEndedReach;
  }
  std::int64_t other_end = 0;
  if (__builtin_add_overflow(range.start, range.length, &other_end)) return Status(EINVAL);
  const Span span{std::max<std::int64_t>(std::min(range.start, other_end), 0), std::max(range.start, other_end)};
  if (span.begin >= span.end) return Status(EINVAL);
  return span;
}

// No kind means no lock.
struct flock request_for(Span span, std::optional<LockKind> kind) {
  struct flock request {};
  request.l_type = F_UNLCK;
  if (kind) request.l_type = kind == LockKind::exclusive ? F_WRLCK : F_RDLCK;
  request.l_whence = SEEK_SET;
  request.l_start = span.begin;
  request.l_len = span.end - span.begin;
  return request;
}

Status set_in_kernel(Handle file, Span span, std::optional<LockKind> kind, Wait wait) {
  struct flock request = request_for(span, kind);
  const int command = wait == Wait::yes ? F_OFD_SETLKW : F_OFD_SETLK;
  const Status status = posix::status_of(posix::retry([&] { return ::fcntl(file.descriptor(), command, &request); }));
  return status.error() == EACCES ? Status(EAGAIN) : status;
}

// Brings the kernel's view of `span` in line with the list, piece by piece between the edges of the held ranges.
Status reconcile(Handle file, const HeldList& held, Span span, Wait wait = Wait::no) {
  std::vector<std::int64_t> edges{span.begin, span.end};
  for (const Held& entry : held) {
    if (!entry.span.overlaps(span)) continue;
    edges.push_back(std::max(entry.span.begin, span.begin));
    edges.push_back(std::min(entry.span.end, span.end));
  }
  std::ranges::sort(edges);
  for (std::size_t i = 1; i < edges.size(); ++i) {
    if (edges[i - 1] == edges[i]) continue;
    const Status status = set_in_kernel(file, {edges[i - 1], edges[i]}, strongest_at(held, edges[i - 1]), wait);
    if (!status) return status;
  }
  return {};
}

// An exclusive lock can simply be laid over what is held. A shared one must not weaken an exclusive one under it.
Status take(Handle file, const HeldList& held, const Held& entry, Wait wait) {
  if (entry.asked.kind == LockKind::exclusive) return set_in_kernel(file, entry.span, LockKind::exclusive, wait);
  return reconcile(file, held, entry.span, wait);
}

Status convert(Handle file, HeldList& held, Held& entry, LockKind kind, Wait wait) {
  const LockKind before = std::exchange(entry.asked.kind, kind);
  const Status status = take(file, held, entry, wait);
  if (!status) entry.asked.kind = before;
  return status;
}

}  // namespace

void posix::forget_locks(int descriptor) { held_lists().erase(descriptor); }

Status lock(Handle file, ByteRange range, LockKind kind, Wait wait) {
  HeldList& held = held_by(file);
  if (const auto same = find_held(held, range); same != held.end()) return convert(file, held, *same, kind, wait);

  const auto span = resolve(file, range);
  if (!span) return span.status();
  held.push_back({{range, kind}, *span});
  const Status status = take(file, held, held.back(), wait);
  if (!status) {
    held.pop_back();
    if (kind == LockKind::shared) (void)reconcile(file, held, *span);  // it may have been taken in part
  }
  return status;
}

Status unlock(Handle file, ByteRange range) {
  HeldList& held = held_by(file);
  const auto entry = find_held(held, range);
  if (entry == held.end()) return {};
  const Span span = entry->span;
  held.erase(entry);
  return reconcile(file, held, span);
}

Status unlock_all(Handle file) {
  held_by(file).clear();
  return set_in_kernel(file, {0, std::numeric_limits<std::int64_t>::max()}, std::nullopt, Wait::no);
}

Result<std::optional<Lock>> conflicting_lock(Handle file, ByteRange range, LockKind kind) {
  const auto span = resolve(file, range);
  if (!span) return span.status();
  struct flock query = request_for(*span, kind);
  if (posix::retry([&] { return ::fcntl(file.descriptor(), F_OFD_GETLK, &query); }) < 0) return posix::last_error();
  if (query.l_type == F_UNLCK) return std::optional<Lock>();
  const LockKind found = query.l_type == F_WRLCK ? LockKind::exclusive : LockKind::shared;
  return std::optional(Lock{{query.l_start, query.l_len}, found});
}

bool can_lock(Handle file, ByteRange range, LockKind kind) {
  const auto conflict = conflicting_lock(file, range, kind);
  return conflict && !conflict->has_value();
}

std::vector<Lock> held_locks(Handle file) {
  std::vector<Lock> locks;
  for (const Held& entry : held_by(file)) locks.push_back(entry.asked);
  return locks;
}

std::optional<LockKind> held_lock_at(Handle file, std::int64_t offset) { return strongest_at(held_by(file), offset); }

}  // namespace dv::platform
