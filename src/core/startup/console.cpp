#include "core/startup/console.h"

#include <cstdio>
#include <cstdlib>

#include "core/runtime.h"
#include "core/startup/diagnosis.h"
#include "core/startup/quit.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace dv {
namespace {

bool vgsOpenConsole = false;

void write_and_flush(std::FILE* stream, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// DVCONSOLE="x,y,width,height": the window's place in pixels and the text area's size in cells. A missing number
// asks nothing, nor does a width or height of 0 or less.
void apply_console_variable() {
  constexpr int kMissing = -99;
  constexpr int kSizeElements = 8, kLeft = 1, kTop = 2, kColumns = 5, kRows = 6;
  const char* given = std::getenv("DVCONSOLE");
  if (given == nullptr || !is_function("consolesize")) return;
  int x = kMissing, y = kMissing, width = kMissing, height = kMissing;
  if (std::sscanf(given, "%d,%d,%d,%d", &x, &y, &width, &height) < 1) return;
  const Value size = make_array(kSizeElements);
  if (x != kMissing) size[kLeft] = x;
  if (y != kMissing) size[kTop] = y;
  if (width > 0) size[kColumns] = width;
  if (height > 0) size[kRows] = height;
  for (const Value element : size.elements()) {
    if (!element.is_nil()) {
      call("consolesize", size);
      return;
    }
  }
}

}  // namespace

bool OpenConsole() {
  if (console_test_log()) {
    debug_log("%s OpenConsole()/%d vgsOpenConsole=%d %s\n", vgs_timestr(), __LINE__, vgsOpenConsole, vgsCallstack());
  }
  if (vgsOpenConsole) return true;
  vgsOpenConsole = true;
  apply_console_variable();
  return true;
}

bool vgsIsOpenConsole() { return vgsOpenConsole; }

std::string_view console_note() { return vgsOpenConsole ? "Note: using open console, code page = 437" : ""; }

void write_output(std::string_view text) { write_and_flush(stdout, text); }
void write_error(std::string_view text) { write_and_flush(stderr, text); }

void write_error_at_end(std::string_view text) {
  static std::string left;
  if (left.empty()) std::atexit([] { write_error(left); });
  left += text;
}

void pause_for_reader(int seconds) {
  if (platform::is_terminal(platform::kStandardError)) platform::sleep_ms(seconds * 1000);
}

void exit_with_message(std::string_view message, int pause_seconds, int exit_code) {
  OpenConsole();
  write_error(message);
  pause_for_reader(pause_seconds);
  exit_process(exit_code);
}

}  // namespace dv
