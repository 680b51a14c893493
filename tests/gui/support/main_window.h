// A main window for one test, made from a record as the application class makes it.
#pragma once

#include <gtest/gtest.h>

#include "gui/layer/flat/main_window.h"
#include "gui/layer/main_window/main_window.h"

namespace dv::test {

class MainWindowTest : public testing::Test {
 protected:
  void build(const DvGuiAppWinParam& record);
  void TearDown() override;

  // Lets the toolkit deliver what is pending.
  static void pump(int milliseconds = 50);

  DvGuiMainWindow* window() const { return dvGuiMainWin.data(); }
};

inline constexpr DvGuiAppWinParam kSdiRecord{.menuBar = 1, .statusBar = 1};
inline constexpr DvGuiAppWinParam kMdiRecord{.mdi = 1, .menuBar = 1, .statusBar = 1};

}  // namespace dv::test
