// The status line that tells, in GUI mode, what the keys do in the browse. The texts come from a table in the global
// settings, of which DBEDIT() keeps a copy; the other modes use it only for the questions before deleting.
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "forms/browse/dbedit/dbedit.h"

namespace dv::dbedit {
namespace {

constexpr int kMessagesSetting = 211;
constexpr int kStatusSwitch = 84;

// The entries of the table.
enum Entry : int {
  kNothingAllowed = 1,
  kEditOnly = 2,
  kCombinedStart = 3,
  kCombinedParts = 4,
  kDeletedRecord = 9,
  kDeletedRecordDeletable = 10,
};
enum Part : int { kEditPart = 1, kAppendPart = 2, kDeletePart = 3, kExitPart = 4 };

Static copy;

Value entry(int n) { return message_table()[n]; }

bool is_on(Value browse, std::string_view property) { return get(browse, Name(property)).is_true(); }

}  // namespace

void show_status_message(Value browse, Value text, Value colour) {
  if (!is_on(browse, "displmessa")) return;
  const Held before(call("set", kStatusSwitch, true));
  call("statusmess", text, Value(), colour);
  call("set", kStatusSwitch, before);
}

Value message_table() {
  if (!copy.is_array()) copy = call("aclone", vgsGlobSettingA(kMessagesSetting));
  return copy;
}

void drop_message_table() { copy = Value(); }

std::string message_text(int n, int element) { return std::string(entry(n)[element].text_or("")); }

void show_default_message(Value browse) {
  if (!gui_mode() || !is_on(browse, "displmessa")) return;
  const bool edits = is_on(browse, "canedit"), appends = is_on(browse, "canappend");
  const bool deletes = is_on(browse, "candelete");
  int chosen = 0;
  if (is_on(browse, "readonly") || !(edits || appends || deletes)) {
    chosen = kNothingAllowed;
  } else if (is_on(browse, "displdelet") && call("deleted").is_true()) {
    chosen = deletes ? kDeletedRecordDeletable : kDeletedRecord;
  } else if (edits && !appends && !deletes) {
    chosen = kEditOnly;
  }
  if (chosen != 0) return show_status_message(browse, entry(chosen)[1], entry(chosen)[2]);
  const Value parts = entry(kCombinedParts);
  std::string text = message_text(kCombinedStart);
  if (edits) text += parts[kEditPart].text_or("");
  if (appends) text += parts[kAppendPart].text_or("");
  if (deletes) text += parts[kDeletePart].text_or("");
  text += parts[kExitPart].text_or("");
  show_status_message(browse, text, entry(kCombinedStart)[2]);
}

}  // namespace dv::dbedit
