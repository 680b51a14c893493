#include "core/startup/console.h"

#include <cstdio>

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

}  // namespace

bool OpenConsole() {
  if (console_test_log()) {
    debug_log("%s OpenConsole()/%d vgsOpenConsole=%d %s\n", vgs_timestr(), __LINE__, vgsOpenConsole, vgsCallstack());
  }
  return vgsOpenConsole = true;
}

bool vgsIsOpenConsole() { return vgsOpenConsole; }

std::string_view console_note() { return vgsOpenConsole ? "Note: using open console, code page = 437" : ""; }

void write_output(std::string_view text) { write_and_flush(stdout, text); }
void write_error(std::string_view text) { write_and_flush(stderr, text); }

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
