// The per-key step of the GUI memo editor and its help: one key read and handled, or passed to the memo edit of the
// GUI layer, with the user function of the MEMOEDIT protocol run after it.
#include <cstdint>
#include <string>

#include "core/keyboard/key_status.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "gui/classes/support/widget_value.h"
#include "gui/layer/flat/edit_fields.h"

namespace dv {
namespace {

// The results of the step.
enum Step : int { kGoOn = 0, kAbort = 201, kSave = 202 };
// What the user function may answer beyond these: a character to insert, its code plus kInsertBase.
enum Answer : int { kDefault = 0, kAnswerAbort = 27, kAnswerSave = 23, kAnswerToggle = 22 };
constexpr int kInsertBase = 2000, kFirstInsert = 2001, kLastInsert = 2255;
// SET 95: when Esc asks before it abandons the edit.
enum AbortQuery : int { kNeverAsk = 0, kAskWhenChanged = 1 };
enum Mode : int { kIdle = 0, kUnchanged = 1, kChanged = 2, kStarting = 3 };
// The mode that the user function sees after a key tells how the field took it.
enum KeyMode : int { kInserting = 1, kOverwriting = 2 };
constexpr uint32_t kShiftedInsert = kStatusShift | kStatusButtonShift;
constexpr int kFirstByte = 32, kLastByte = 255;
constexpr int kOnlyRead = -1;  // the overwrite mode stays as it is
constexpr int kScoreRow = 0, kScoreColumn = 60;
constexpr int kPrint = 16;  // Ctrl+P

// The scoreboard of the memo editor: "Insert" at a fixed place while inserting.
void show_scoreboard() {
  if (!flags.scoreboard) return;
  const Value row = snapshot(call("row")), column = snapshot(call("col"));
  const std::string text(call("_langnames", 1).text_or(""));
  call("devpos", kScoreRow, kScoreColumn);
  call("dispout", flags.insert ? text : std::string(call("strlen2spa", text).integer_or(0), ' '));
  call("devpos", row, column);
}

void toggle_insert() {
  if (!flags.inkey_status_guard) call("set", static_cast<int>(Set::insert), !flags.insert);
}

bool confirms_abort(int mode) {
  const bool changed = mode == kChanged;
  const Value buttons = array_of("No", "Yes");
  const Value box = changed ? call("_gwarningb", variable("oapplic"), "Abort Edit ...",
                                   "Do you really want to abort the editing;now and lose all changes ?")
                            : call("_ginfoboxn", variable("oapplic"), "Abort Edit ...",
                                   "Do you really want to abort the editing now ?");
  if (!box.is_object()) return true;
  put(box, "buttons", buttons);
  put(box, "defbutton", changed ? 1 : 2);
  return send(box, "exec").integer_or(0) == 2;
}

bool asks_before_abort(bool edit, int mode) {
  if (!edit || settings.memo_abort_query == kNeverAsk) return false;
  return settings.memo_abort_query != kAskWhenChanged || mode == kChanged;
}

// The printer gets a fresh file name for what it prints.
void print_text() {
  const Value printer = variable("_oprinter");
  if (!printer.is_object()) return;
  const Value kept = snapshot(get(printer, "inputfilen"));
  put(printer, "inputfilen", call("tempfilename", "memo"));
  send(printer, "exec");
  put(printer, "inputfilen", kept);
}

struct KeyStep {
  int key = 0;
  int result = kGoOn;
  bool shift = false;
};

// The keys that end, print or toggle before the widget sees anything.
void handle_own_keys(KeyStep& step, bool with_function, bool edit, int mode) {
  switch (step.key) {
    case key::escape:
      if (!with_function && (!asks_before_abort(edit, mode) || confirms_abort(mode))) step.result = kAbort;
      break;
    case kPrint:
      if (with_function) break;
      print_text();
      step.result = kSave;
      break;
    case key::ctrl_end:
      if (!with_function) step.result = kSave;
      break;
    case key::insert:
      // Shift+Insert stays for the widget, which pastes. The toggle is done here: the user function's default
      // answer does not toggle it back.
      if (!step.shift && (vgsInkeyStatus() & kShiftedInsert) == 0) {
        toggle_insert();
        step.key = 0;
      }
      show_scoreboard();
      break;
  }
}

void pass_to_widget(WidgetHandle widget, int key, bool shift) {
  if (key == 0) return;
  if (!flags.insert || key < kFirstByte || key > kLastByte) {
    DvGuiMemoEdit_ProcessKey(widget, key, shift ? 1 : 0, flags.insert ? 1 : 0);
  } else {
    DvGuiMemoEdit_Insert(widget, key);
  }
}

int run_user_function(Value name, Value widget_value, WidgetHandle widget, KeyStep& step, int mode) {
  const int line = std::max(DvGuiMemoEdit_Row(widget) + 1, 0), column = std::max(DvGuiMemoEdit_Col(widget), 0);
  call("memoed_rc_", widget_value);
  send(std_io(), "inkey2widget", widget_value, false);
  Value answer = snapshot(call(Name(name.text()), mode, line, column));
  send(std_io(), "inkey2widget", widget_value, true);
  if (!answer.is_numeric()) {
    vgs_rte(Err::developer_warning, "MEMOEDIT(): UDF should return numeric;variable, not '" +
                                        call("valtype", answer).string() + "' - assuming RETURN 0");
    answer = 0;
  }
  int code = answer.integer();
  if (code == kDefault && (step.key == key::escape || step.key == key::ctrl_end || step.key == key::insert)) {
    code = step.key;
  }
  if (code == kAnswerAbort) return kAbort;
  if (code == kAnswerSave) return kSave;
  if (code == kAnswerToggle) {
    if ((vgsInkeyStatus() & kStatusShift) == 0) toggle_insert();
    show_scoreboard();
    return kGoOn;
  }
  if (code >= kFirstInsert && code <= kLastInsert) DvGuiMemoEdit_Insert(widget, code - kInsertBase);
  return kGoOn;
}

}  // namespace

// _GMEMOEDHA(cUdf, nMode, nRow, nCol, lEdit, pWidget), which MEMOEDITHA calls in GUI mode: 0 to go on, 201 to
// abandon the edit, 202 to save it; NIL without a memo edit that can take the focus.
DV_PROCEDURE(_gmemoedha) {
  const Args args = frame.args;
  const Value udf = args[0];
  const bool with_function = udf.is_text() && !udf.is_empty() && call("isfunction", udf).is_true();
  const int mode = args.integer_or(1, kIdle);
  if (mode == kStarting) show_scoreboard();
  const WidgetHandle widget = widget_handle_of(args[5]);
  if (widget == 0) return {};
  if (!DvGuiMemoEdit_HasFocus(widget) && !DvGuiMemoEdit_SetFocus(widget)) return {};
  KeyStep step;
  if (!(with_function && mode == kStarting)) {
    step.key = call("inkeytrap", Value(), Value(), Value(), Value(), false).integer_or(0);
    step.shift = (vgsInkeyStatus() & kStatusShift) != 0;
  }
  handle_own_keys(step, with_function, args.logical_or(4, true), mode);
  if (step.result != kGoOn) return step.result;
  pass_to_widget(widget, step.key, step.shift);
  const int shown_mode = DvGuiMemoEdit_Overwrite(widget, kOnlyRead) == 0 ? kInserting : kOverwriting;
  if (!with_function) return kGoOn;
  return run_user_function(udf, args[5], widget, step, shown_mode);
}

}  // namespace dv
