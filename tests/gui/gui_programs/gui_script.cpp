// Runs the expressions of its arguments in GUI mode (tests/support/script/script_program.cpp), so that a test can look
// at the window before it types the key that ends the program. With DV_TEST_MDI set, the main window is an MDI frame.
#include <cstdlib>

#include "core/startup/program.h"
#include "gui/classes/application/gui_app.h"

int main(int argc, char** argv) {
  const int kind = std::getenv("DV_TEST_MDI") ? dv::gui_app::kDefaultAttributes | dv::gui_app::kMdiAttribute : 0;
  return dv::Durvanta_start(argc, argv, {.module_name = "script", .io_modes = dv::kGuiMode, .main_window_kind = kind});
}
