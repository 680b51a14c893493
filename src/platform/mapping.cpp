#include "platform/mapping.h"

#include <sys/mman.h>

#include <algorithm>
#include <utility>

#include "platform/signals.h"

namespace dv::platform {

MappedView& MappedView::operator=(MappedView&& other) noexcept {
  if (this == &other) return *this;
  release();
  bytes_ = std::exchange(other.bytes_, nullptr);
  mapped_ = std::exchange(other.mapped_, 0);
  usable_ = std::exchange(other.usable_, 0);
  return *this;
}

MappedView MappedView::of(Handle file, std::int64_t size) {
  MappedView view;
  if (size <= 0 || static_cast<std::uint64_t>(size) > SIZE_MAX || !take_over_bus_errors()) return view;
  void* const bytes = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, file.descriptor(), 0);
  if (bytes == MAP_FAILED) return view;
  view.bytes_ = static_cast<char*>(bytes);
  view.mapped_ = static_cast<std::size_t>(size);
  view.usable_ = size;
  return view;
}

bool MappedView::copy(std::int64_t offset, void* to, std::size_t size) {
  if (is_empty() || offset < 0 || offset > usable_ || size > static_cast<std::uint64_t>(usable_ - offset)) return false;
  if (copy_unless_bus_error(to, bytes_ + offset, size)) return true;
  usable_ = 0;
  return false;
}

void MappedView::shorten(std::int64_t size) { usable_ = std::clamp<std::int64_t>(size, 0, usable_); }

void MappedView::release() {
  if (bytes_ != nullptr) ::munmap(bytes_, mapped_);
  bytes_ = nullptr;
  mapped_ = 0;
  usable_ = 0;
}

}  // namespace dv::platform
