// What an alert borrows from the program. Each gives it back at its end, also when a BREAK passes through.
#pragma once

#include <string>
#include <vector>

#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/program.h"
#include "terminal/screen/screen.h"

namespace dv {

// Output goes to the screen with SET INTENSITY ON, and shows even inside DISPBEGIN: the user has to answer it.
// The cursor's place and the colours are kept.
class [[nodiscard]] DialogOutput : Pinned {
 public:
  DialogOutput();
  ~DialogOutput();

 private:
  ScopedValue<int> device_{vgs_flagto.device, kDeviceScreen};
  ScopedValue<bool> intensity_{flags.intensity, true};
  ScopedValue<bool> visible_{screen.deferred, false};
  CellPos cursor_;
  std::string colours_;
};

// A blank rectangle of the current window.
class [[nodiscard]] BorrowedRegion : Pinned {
 public:
  explicit BorrowedRegion(const CellRect& region);
  ~BorrowedRegion();

 private:
  CellRect region_;
  Held saved_;
};

// A window over the whole screen, in the current colours.
class [[nodiscard]] OwnWindow : Pinned {
 public:
  explicit OwnWindow(const CellRect& area);
  ~OwnWindow();

  bool is_open() const { return id_ >= 0; }

 private:
  int previous_id_;
  std::string base_colours_;
  int id_;
};

// The SET KEY blocks of the characters and function keys are off.
class [[nodiscard]] DialogKeys : Pinned {
 public:
  DialogKeys();
  ~DialogKeys();

  void bind(int key, Value block);

 private:
  ScopedValue<bool> f1_is_help_{run_info.f1_is_help, run_info.f1_is_help};  // binding F1 clears it
  std::vector<std::pair<int, Held>> previous_;
};

}  // namespace dv
