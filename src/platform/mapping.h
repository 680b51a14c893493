// A read-only view of the first bytes of a file, which answers reads without a system call. It suits a file that this
// process alone may change: a write through any descriptor shows in the view at once, and the caller shortens the view
// with every truncation it makes. Where somebody else has cut the file behind its back, a copy of the pages that are
// gone fails instead of faulting, and the view gives up, so that the caller reads the file and meets its true end; the
// bytes cut off within the page where the file now ends still read as zeros.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file.h"

namespace dv::platform {

class MappedView {
 public:
  MappedView() = default;
  MappedView(MappedView&& other) noexcept { *this = static_cast<MappedView&&>(other); }
  MappedView& operator=(MappedView&& other) noexcept;
  ~MappedView() { release(); }

  // Of the first `size` bytes of the file. Empty when the system refuses.
  static MappedView of(Handle file, std::int64_t size);

  bool is_empty() const { return usable_ == 0; }
  // False, having copied nothing that can be relied on, unless all of it lies in the view and could be read.
  bool copy(std::int64_t offset, void* to, std::size_t size);
  // The file now ends at `size`.
  void shorten(std::int64_t size);
  void release();

 private:
  char* bytes_ = nullptr;
  std::size_t mapped_ = 0;
  std::int64_t usable_ = 0;
};

}  // namespace dv::platform
