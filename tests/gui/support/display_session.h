// GUI programs on a real display: a virtual X server of the test's own, a program of tests/gui/gui_programs on it,
// keys and clicks typed with xdotool, and screenshots of the whole screen.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/files.h"

namespace dv::test {

// An Xvfb of 1024 x 768 pixels on a display number that no other server uses; DISPLAY names it while this lives.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ready() const { return ready_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::unique_ptr<Child> server_;
  std::string display_before_;
  bool ready_ = false;
};

// Whether the tests run in continuous integration (CI=true), where a test that cannot get its display must fail.
bool in_ci();

// Ends the test when the display did not start: with a failure in continuous integration, else with a skip.
#define DV_NEED_DISPLAY(display)                                              \
  do {                                                                        \
    if ((display).ready()) break;                                             \
    if (::dv::test::in_ci()) FAIL() << "no virtual display could be started"; \
    GTEST_SKIP() << "no virtual display could be started";                    \
  } while (false)

// Gives the character of the keysym (a name such as "eacute") a key of its own on the display, unless a key has it.
bool map_spare_key(const std::string& display_name, const std::string& keysym_name);

// `gui_script` with the expressions, in a scratch folder, on the display.
class ScriptOnDisplay {
 public:
  // With `hang_up_ignored` it starts as a program started to outlive its terminal does.
  explicit ScriptOnDisplay(const std::vector<std::string>& expressions, bool hang_up_ignored = false);

  // The main window is mapped and has the keyboard focus; false when it did not come.
  bool window_shown(int timeout_ms = 20'000);
  // The main window is mapped, with whatever focus the program gave it; false when it did not come.
  bool window_mapped(int timeout_ms = 20'000);
  // Whether the main window holds the keyboard focus of the display.
  bool has_focus() const;
  // Whether the program has written the file (in its folder) by then.
  bool file_written(const std::string& name, int timeout_ms = 20'000) const;
  // The lines of the results file once the program has written it; empty when it did not.
  std::vector<std::string> results(int timeout_ms = 30'000);
  // Runs xdotool with the arguments, against the program's window where they name "%w".
  bool xdotool(const std::string& arguments) const;
  QImage screenshot() const;
  int visible_windows() const;
  // Waits for a second window, a dialog other than the one found before, and gives it the focus; false when none
  // came.
  bool dialog_shown(int timeout_ms = 10'000);
  // Where the dialog that dialog_shown found lies on the display; empty without one.
  QRect dialog_rect() const;
  void send_signal(int signal) const;
  // Asks the window to close, as a window manager's close button does; false when the message could not go.
  bool ask_to_close() const;
  // Ends the program with a key, or kills it. Later calls answer the same.
  Outcome finish();
  // The same without the key: what the program did once it ended by itself within the time, or killed.
  Outcome ended(int timeout_ms);
  const std::string& folder() const { return folder_.path(); }

 private:
  // Looks for the program's newest visible window.
  bool find_window();

  TempFolder folder_;
  std::string window_;
  std::string dialog_;
  std::unique_ptr<Child> program_;
  std::optional<Outcome> ended_;
};

}  // namespace dv::test
