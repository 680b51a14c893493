// The user function that DBEDIT() installs when the caller lets it edit or append and names none of its own: Enter
// edits a cell, Down at the bottom appends a record, Del deletes or recalls one.
//
// On a shared table every change waits for the record's lock. A refused lock or write changes nothing, reports
// nothing to the program and is told to the user; a lock that the program held before stays held.
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "forms/browse/dbedit/dbedit.h"
#include "forms/browse/record_lock.h"

namespace dv::dbedit {
namespace {

// What `onupdate` hears after every edit, of an appended record too. The append itself tells it nothing.
constexpr int kEdited = 2;
// The entries of the message table.
enum Entry : int {
  kReadOnlyCell = 5,
  kReadOnlyMemo = 6,
  kMemoEdit = 7,
  kCellEdit = 8,
  kDeleteQuestion = 11,
  kRecallQuestion = 12,
  kAfterEdit = 14,
  kGetColour = 15,
  kMemoColour = 16,
};

constexpr int kSharedRefreshSeconds = 3;
constexpr int kPixelSwitch = 44, kCursorSwitch = 16;
constexpr int kNoticeRow = 0, kNoticeColumn = 50, kNoticeSeconds = 2;
constexpr int kMemoMargin = 2, kSmallestInside = 3;
constexpr const char* kSingleFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
constexpr const char* kEditColours = "W+/B,R+/GR,,,B/W";

int recno() { return call("recno").integer(); }

void tell(const std::string& text) { call("alert", text); }

void report_edit(Value browse) {
  put(browse, "updated", true);
  const Value block = get(browse, "onupdate");
  if (block.is_block()) eval(block, browse, kEdited);
}

bool is_read_only(Value browse, Value column, std::optional<bool> appending) {
  if (get(browse, "readonly").is_true() || get(call("dbobject"), "readonly").is_true()) return true;
  if (appending) return !*appending;
  return get(column, "readonly").is_true();
}

// What DBEDIT() knows of its own columns; a column of another browse counts as a field.
bool is_field_column(Value browse, int i) {
  const DbEdit* edit = edit_of_browse(browse);
  return edit == nullptr || i > std::ssize(edit->field_columns) || edit->field_columns[i - 1];
}

std::string type_of(Value browse, Value column, int i) {
  const DbEdit* edit = edit_of_browse(browse);
  if (edit != nullptr && i >= 1 && i <= std::ssize(edit->memo_columns) && edit->memo_columns[i - 1]) return "M";
  return get(column, "datatype").string();
}

// Puts the value into the record; false when the record would not take it.
bool write_back(Value column, Value value) {
  browse::RecordLock lock;
  if (!lock.held()) return false;
  const Value block = get(column, "block");
  eval(block, value);
  const bool written = equals(eval(block), value);
  lock.release();
  if (!written) tell("The change to record " + std::to_string(recno()) + " could not be saved");
  return written;
}

struct Rect {
  int top, left, bottom, right;
};

Rect memo_rect(Value browse, Value column) {
  if (const Value place = get(column, "memopos"); place.is_object()) {
    return {get(place, "top").integer(), get(place, "left").integer(), get(place, "bottom").integer(),
            get(place, "right").integer()};
  }
  Rect rect{send(browse, "ntop").integer() + kMemoMargin, send(browse, "nleft").integer() + kMemoMargin,
            send(browse, "nbottom").integer() - kMemoMargin, send(browse, "nright").integer() - kMemoMargin};
  if (rect.bottom - rect.top <= kSmallestInside) rect.top = 1, rect.bottom = call("maxrow").integer() - 1;
  if (rect.right - rect.left <= kSmallestInside) rect.left = 1, rect.right = call("maxcol").integer() - 1;
  return rect;
}

Value edit_memo(Value browse, Value column, Value value, bool read_only) {
  const Rect outer = memo_rect(browse, column);
  Held under;
  if (terminal_mode()) {
    under = call("savescreen", outer.top, outer.left, outer.bottom, outer.right);
    call("dispbox", outer.top, outer.left, outer.bottom, outer.right,
         vgsGlobSettingC(gset::control_single_frame, kSingleFrame));
  } else {
    const int entry = read_only ? kReadOnlyMemo : kMemoEdit;
    show_status_message(browse, message_text(entry), message_text(entry, 2));
  }
  const Value none;
  const Value edited =
      call("memoedit", value, outer.top + 1, outer.left + 1, outer.bottom - 1, outer.right - 1, !read_only, none, none,
           none, none, none, none, none, false, none, true, message_text(kMemoColour, 2));
  if (terminal_mode()) call("restscreen", outer.top, outer.left, outer.bottom, outer.right, under);
  return edited;
}

// The editor ends each line it gives back with a blank, which a memo field does not keep: a memo is changed only when
// more than its trailing blanks differ.
bool is_changed_memo(Value before, Value after) {
  return right_trimmed(before.text_or("")) != right_trimmed(after.text_or(""));
}

// For a while, or until a key comes.
void show_read_only_notice(Value browse) {
  constexpr std::string_view kNotice = "Read-Only";
  if (gui_mode()) {
    show_status_message(browse, message_text(kReadOnlyCell), message_text(kReadOnlyCell, 2));
    call("inkey", kNoticeSeconds);
    return;
  }
  call("devpos", kNoticeRow, kNoticeColumn);
  call("devout", kNotice);
  call("inkey", kNoticeSeconds);
  call("devpos", kNoticeRow, kNoticeColumn);
  call("devout", std::string(kNotice.size(), ' '));
}

Value edit_in_get(Value browse, Value column, Value value, Value row, Value col) {
  const Held cell(value);
  Value picture = get(column, "picture");
  Value at_col = col;
  if (gui_mode()) {
    // A column wider than the browse shows scrolled; the Get begins where its visible part does.
    const int width = get(column, "width").integer_or(0);
    const int visible = send(browse, "colvisiblewidth", get(browse, "colpos")).integer_or(width);
    if (width > visible) at_col = std::max(send(browse, "nleft").integer(), col.integer() - width + visible);
  }
  if (picture.is_empty()) {
    const int width = send(browse, "nright").integer() - send(browse, "nleft").integer();
    if (value.is_text() && get(column, "width").integer_or(0) > width) {
      picture = "@S" + std::to_string(width);
      at_col = send(browse, "nleft");
    } else {
      picture = Value();
    }
  }
  const Value access = variable_block(cell);
  const Value get_object = call("_dvget_", row, at_col, "data", access, picture);
  const Value list = make_array();
  if (get_object.is_object()) {
    list.append(get_object);
    put(get_object, "guicolor", message_text(kGetColour, 2));
    send(get_object, "display");
  }
  const Value none;
  call("readmodal", list, false, none, none, none, none, none, none);
  for (const Value object : list.elements()) send(object, "destroy");
  return snapshot(cell);
}

// _DEFAULTED: edits one cell; with `appending`, every column of the new record may be edited.
void edit_cell(Value browse, int index, std::optional<bool> appending) {
  const Value column = send(browse, "getcolumn", index);
  send(browse, "forcestable");
  const Held colours(call("setcolor")), pixels(call("set", kPixelSwitch, false));
  const Held value(get(column, "data")), row(call("row")), col(call("col"));
  const std::string type = type_of(browse, column, index);
  const Held cursor(call("set", kCursorSwitch, 1));
  const bool read_only = is_read_only(browse, column, appending);
  message_table();
  if (terminal_mode()) call("setcolor", kEditColours);
  Held edited(value);
  bool changed = true;
  if (type == "M") {
    edited = edit_memo(browse, column, value, read_only);
    changed = is_changed_memo(value, edited);
  } else if (read_only) {
    show_read_only_notice(browse);
  } else {
    if (gui_mode()) show_status_message(browse, message_text(kCellEdit), message_text(kCellEdit, 2));
    edited = edit_in_get(browse, column, value, row, col);
  }
  if (call("lastkey").integer_or(0) != key::escape && !read_only && changed && write_back(column, edited)) {
    // Until it is stable again the refreshed browse stands on its first row; whoever asks for the current record
    // next, as the refresh of DBEDIT() does to keep the highlight there, must find the edited one.
    send(send(browse, "refreshall"), "forcestable");
    report_edit(browse);
  }
  if (gui_mode()) show_status_message(browse, message_text(kAfterEdit), message_text(kAfterEdit, 2));
  call("setcolor", colours);
  call("lastkey", true);
  call("setpos", row, col);
  call("set", kPixelSwitch, pixels);
  call("set", kCursorSwitch, cursor);
}

// Down on the last record: a blank record, and each of its field columns in turn. The new record's lock goes once
// its columns are edited.
void append_and_edit(Value browse) {
  if (!append_blank()) return;
  const int added = recno();
  const ScopeExit unlock([added] { release_appended(added); });
  refresh_all(browse);
  const int columns = get(browse, "colcount").integer();
  for (int i = 1; i <= columns; ++i) {
    const TemporaryScope temporaries;
    if (!is_field_column(browse, i)) continue;
    put(browse, "colpos", i);
    send(browse, "forcestable");
    if (recno() != added) break;
    edit_cell(browse, i, true);
  }
}

// _DEFAULTDE: deletes the record, or recalls a deleted one, once the user has said so.
void delete_or_recall(Value browse) {
  if (!get(browse, "candelete").is_true()) return;
  const bool deleted = call("deleted").is_true();
  const Value question = message_table()[deleted ? kRecallQuestion : kDeleteQuestion];
  const std::string text(question[1].text_or(""));
  const std::string record = std::to_string(recno());
  if (!text.empty() && call("alert", text + record, question[2]).integer_or(0) != 2) return;
  if (!delete_or_recall_locked()) return;
  refresh_all(browse);
}

}  // namespace

Value variable_block(Var variable) {
  return make_block(
      {.parameters = 1},
      [](Block& b) -> Value {
        if (!b.param(0).is_nil()) b.captured(0) = b.param(0);
        return b.captured(0);
      },
      variable);
}

bool append_blank() {
  const int count = call("lastrec").integer();
  call("dbappend", false);
  if (call("neterr").is_true() || call("lastrec").integer() <= count || recno() != call("lastrec").integer()) {
    tell("No record could be added to the table");
    return false;
  }
  return true;
}

void release_appended(int record) {
  if (!call("isdbexcl").is_true() && !call("isdbflock").is_true()) send(call("dbobject"), "unlock", record);
}

bool delete_or_recall_locked() {
  browse::RecordLock lock;
  if (!lock.held()) return false;
  if (call("deleted").is_true()) {
    call("dbrecall");
  } else {
    call("dbdelete");
  }
  return true;
}

// _DBEDITUDF(nMode, nColumn, oBrowse): the user function of a DBEDIT() that edits and appends.
DV_PROCEDURE(_dbeditudf) {
  const int mode = frame.args[0].integer_or(0);
  const Value browse = frame.args[2];
  const int key = call("lastkey").integer_or(0);
  switch (mode) {
    case kStart:
      if (!call("isdbexcl").is_true() && get(browse, "autorefres").number_or(0) == 0) {
        put(browse, "autorefres", kSharedRefreshSeconds);
      }
      drop_message_table();
      message_table();
      return kGoOn;
    case kBottomHit:
      if (!get(browse, "canappend").is_true() || key != key::down) return kGoOn;
      append_and_edit(browse);
      return kRefresh;
    case kKey:
      if (key == key::escape) return kEnd;
      if (key == key::enter) {
        edit_cell(browse, get(browse, "colpos").integer_or(1), std::nullopt);
        return kRefresh;
      }
      if (key == key::del) delete_or_recall(browse);
      call("lastkey", true);
      return kGoOn;
    default: return kGoOn;
  }
}

}  // namespace dv::dbedit
