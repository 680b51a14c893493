// Opening the current table again in another sharing mode, waiting for the other users to allow it.
#include "core/runtime.h"
#include "core/settings.h"
#include "db/engine/lock/retry_prompt.h"

namespace dv {
namespace {

// Repeats `open` until it works. With a time limit the user is asked, and may give up.
template <class Open>
bool keep_opening(const std::string& what, double seconds, RetryPrompt& prompt, Open open) {
  for (Loop pass; !open().is_true(); pass.release_temporaries()) {
    if (seconds >= 1 && prompt.has_waited(seconds)) {
      if (USERACTION("Could not re-open " + what, array_of("Try again", "Abort")) != 1) return false;
      prompt.try_again();
    }
    prompt.pause("Trying re-open " + what);
  }
  return true;
}

bool note_abort(const std::string& subject) {
  OUTPROTOCO("# " + subject + " - TIMEOUT, user choice = ABORT");
  return false;
}

}  // namespace

// DBAUTOREOPEN([lExclusive], [nSeconds], [lReadOnly]): .T. when the table and its indexes are open again.
DV_BUILTIN(dbautoreopen) {
  const bool exclusive = args.logical_or(0, false), read_only = args.logical_or(2, false);
  const double seconds = args.number_or(1, 0);
  const std::string file(call("dbf", Value(), true).text_or(""));
  const std::string heading = "DbAutoReopen() " + file;
  const std::string subject = heading + (exclusive ? " in EXCL mode" : " in SHARED mode");
  if (!call("used").is_true()) {
    OUTPROTOCO("# " + subject + " - CANOT REOPEN, no dbf open");
    return false;
  }
  OUTPROTOCO(subject);
  const Value driver = call("rddname"), alias = call("alias"), area = call("select");
  const Value indexes = call("indexnames"), order = call("indexord");

  RetryPrompt prompt;
  call("dbclosearea");
  call("dbselectarea", area);
  const auto open_table = [&] { return call("dbusearea", false, driver, file, alias, !exclusive, read_only); };
  if (!keep_opening("database;" + file, seconds, prompt, open_table)) return note_abort(subject);
  call("neterr", false);

  for (const Value index : indexes.elements()) {
    const auto open_index = [&] { return call("dbsetindex", index, exclusive); };
    if (!keep_opening("index;" + index.string(), seconds, prompt, open_index)) {
      return note_abort(heading + " index=" + index.string());
    }
  }
  if (indexes.size() > 0) {
    call("ordsetfocus", order);
    if (flags.top_after_use) call("dbgotop");
  }
  if (const std::string duration = prompt.duration_note(); !duration.empty()) OUTPROTOCO("! " + subject + duration);
  return true;
}

}  // namespace dv
