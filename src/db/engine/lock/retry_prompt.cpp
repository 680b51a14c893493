#include "db/engine/lock/retry_prompt.h"

#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/settings.h"

namespace dv {

// The file is opened for each line, so that several processes can share it. The line names up to 99 callers in full,
// the program's own first: the lock routines have no lines of their own to list.
void OUTPROTOCO(const std::string& text) {
  const std::string file = vgsGlobSettingC(gset::lock_protocol_file, "");
  if (file.empty()) return;
  const TemporaryScope temporaries;
  const std::string printer_file = vgs_flagto.printfile;
  const ScopedValue console(flags.console, false), print(flags.print, false);
  const ScopeExit restore_printer([&] { without_break([&] { call("set", Set::printfile, printer_file, true); }); });
  call("set", Set::printfile, file, true);
  call("set", Set::print, true);
  call("qout", call("date"), call("time", 1), "EXE=" + call("execname").string(),
       "PID=" + call("ltrim", call("execpidnum")).string(), text, "src: " + call("procstack", 0).string());
}

int USERACTION(const std::string& text, Value choices) { return call("alert", text, choices).integer_or(0); }

bool RetryPrompt::POPUPMESSA(const std::string& text) {
  constexpr int kDefaultDelay = 5, kDefaultSeconds = 2;
  const int delay = vgsGlobSettingI(gset::lock_popup_delay, kDefaultDelay);
  if (delay <= 0 || since_popup_.seconds() < delay) return false;
  since_popup_ = {};
  call("infobox", text, "Retry", vgsGlobSettingI(gset::lock_popup_seconds, kDefaultSeconds));
  return true;
}

void RetryPrompt::pause(const std::string& text) {
  constexpr int kDefaultMs = 150, kShortestMs = 10;
  if (POPUPMESSA(text)) return;
  const int milliseconds = vgsGlobSettingI(gset::auto_lock_wait, kDefaultMs);
  call("sleepms", milliseconds < kShortestMs ? kDefaultMs : milliseconds);
}

std::string RetryPrompt::duration_note() const {
  constexpr double kLongWaitSeconds = 10;
  return whole_.seconds() > kLongWaitSeconds ? format(" took %.1f sec.", whole_.seconds()) : "";
}

}  // namespace dv
