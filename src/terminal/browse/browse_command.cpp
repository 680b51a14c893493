#include "terminal/browse/browse_command.h"

#include <algorithm>

#include "core/keyboard/key_buffer.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "forms/browse/dbedit/dbedit.h"
#include "io/console/positions.h"
#include "terminal/screen/screen.h"

namespace dv::browse_command {
namespace {

// DBEDIT's user-function protocol.
using enum dbedit::Mode;
using enum dbedit::Answer;

enum Argument : int { kTop, kLeft, kBottom, kRight, kColours, kConfirmAbort, kAppendWhenEmpty, kFootSep };

constexpr int kConfirmSwitch = 27, kScoreboardSwitch = 32, kCenturySwitch = 41;
constexpr int kStatusBase = 30;
constexpr int kCellItems = 5;  // the cells take items 6 and 7 of the colour specification
// Double lines at top and bottom, single ones at the sides, blank inside.
constexpr const char* kBrowseFrame = "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3\x20";
constexpr char kLeftJoint = '\xC6', kRightJoint = '\xB5';
constexpr const char* kHeadSep = "\xCD";
constexpr const char* kColSep = "\xFF";

int recno() { return call("recno").integer(); }
int lastrec() { return call("lastrec").integer(); }

// A corner that the program gives is held to the cells' range before the corrections add to it.
int or_default(Value given, int fallback) {
  return given.is_numeric() && given.number() >= 0 ? held_cell(given, fallback) : fallback;
}

int number_width() {
  constexpr int kFewRecords = 50, kSomeRecords = 900, kMargin = 100;
  const int count = lastrec();
  if (count <= kFewRecords) return 2;
  if (count <= kSomeRecords) return 3;
  return static_cast<int>(std::to_string(count + kMargin).size());
}

// The width that the fields need side by side.
int fields_width() {
  const int fields = call("fcount").integer();
  int width = std::max(fields - 1, 0) + 1;
  for (int i = 1; i <= fields; ++i) {
    const std::string type = call("fieldtype", i).string();
    constexpr int kMemoWidth = 6, kLongDate = 10, kShortDate = 8;
    const int shown = type == "M"   ? kMemoWidth
                      : type == "D" ? (call("set", kCenturySwitch).is_true() ? kLongDate : kShortDate)
                      : type == "L" ? 1
                                    : call("fieldlen", i).integer();
    width += std::max(static_cast<int>(call("fieldname", i).text().size()), shown);
  }
  return width;
}

void place_window(Args args) {
  const int max_row = call("maxrow").integer(), max_col = call("maxcol").integer();
  state.top = or_default(args[kTop], 1);
  state.bottom = or_default(args[kBottom], max_row);
  state.left = or_default(args[kLeft], 0);
  state.right = or_default(args[kRight], max_col);
  if (state.left + 3 > state.right && args[kRight].number_or(0) > 0) state.left = 0, state.right = max_col;
  if (state.bottom < state.top + 4) state.top = 1, state.bottom = max_row;
  if (args[kRight].number_or(0) <= 0) state.right = std::min(max_col, state.left + fields_width());
  state.status_col = std::max(0, state.right - state.status_width);
  if (state.left + 2 + state.status_col > state.right) state.status_col = 0;
}

void take_colours(Value given) {
  const std::string current = call("setcolor").string();
  for (int i = 0; i < std::ssize(state.colours); ++i) {
    const Value colour = given.is_array() ? Value(given[i + 1]) : Value();
    state.colours[i] = colour.is_text() && !colour.is_empty() ? colour.string() : current;
  }
}

void draw_frame() {
  call("setcolor", state.colours[kFrame]);
  call("dispbox", state.top, state.left, state.bottom, state.right, kBrowseFrame);
  call("devpos", state.top + 3, state.left);
  call("devout", std::string(1, kLeftJoint));
  call("devpos", state.top + 3, state.right);
  call("devout", std::string(1, kRightJoint));
}

// The cells show in the colour pair {6, 7}, which the first colour gives.
void colour_cells(Value browse) {
  std::string spec = get(browse, "colorspec").string() + ",";
  while (std::ranges::count(spec, ',') < kCellItems) spec += ",";
  const std::string& cells = state.colours[kCells];
  const std::size_t first = cells.find(','), second = first == cells.npos ? first : cells.find(',', first + 1);
  put(browse, "colorspec", spec + cells.substr(0, second));
  const Value pair = make_block([](Block&) -> Value { return array_of(6, 7); });
  const int columns = get(browse, "colcount").integer();
  for (int i = 1; i <= columns; ++i) put(send(browse, "getcolumn", i), "colorblock", pair);
}

void keyboard(int key) { _key_buf.append(key); }

int on_key(Value browse, int column, Value row, Value col, int key) {
  show_status();
  if (key == key::del) {
    dbedit::delete_or_recall_locked();
    return kGoOn;
  }
  if (key == key::escape) {
    if (!state.confirm_abort) return kEnd;
    return call("alert", "Abort BROWSE", array_of("no", "yes")).integer_or(0) == 2 ? kEnd : kGoOn;
  }
  call("setcursor", 1);
  _key_buf.clear();
  if (key != key::enter && key::is_character(key) && key >= key::space) keyboard(key);
  show_status();
  state.posted_move = 0;
  const bool saved = edit_field(column, row, col, browse);
  // What ended the edit may be a move that the browse is still to make.
  _key_buf.clear();
  if (const int move = std::exchange(state.posted_move, 0); move != 0) keyboard(move);
  state.append_mode = false;
  call("setcursor", 0);
  return !saved && call("reccount").integer() == 0 ? kEnd : kRefresh;
}

}  // namespace

std::string show_status() {
  if (state.status_col == 0) return "";
  std::string text = call("deleted").is_true() ? "<Deleted>" : std::string(9, ' ');
  const bool at_end = call("eof").is_true();
  text += state.was_append_mode || at_end            ? "<NEW>  "
          : state.top_hit                            ? "<First>"
          : state.bottom_hit || recno() >= lastrec() ? "<Last> "
                                                     : std::string(7, ' ');
  text += call("readinsert").is_true() ? "<ins>" : std::string(5, ' ');
  text += "Record " + call("str", recno(), state.number_width).string() + "/" +
          call("str", lastrec(), state.number_width).string();
  if (std::ssize(text) < state.status_width) text.resize(state.status_width, ' ');
  const Held row(call("row")), col(call("col")), colours(call("setcolor"));
  call("setcolor", state.colours[kStatusLine]);
  call("devpos", state.status_row, state.status_col);
  call("devout", text);
  call("setcolor", colours);
  call("setpos", row, col);
  return text;
}

// _T_BROWUDF(nMode, nColumn, oBrowse): BROWSE()'s user function of DBEDIT().
DV_PROCEDURE(_t_browudf) {
  const int mode = frame.args[0].integer_or(kIdle), column = frame.args[1].integer_or(1);
  const Value browse = frame.args[2];
  const Held row(call("row")), col(call("col"));
  const int key = call("lastkey").integer_or(0);
  state.was_append_mode = state.append_mode;
  state.top_hit = state.bottom_hit = false;
  if (mode == kStart && browse.is_object()) colour_cells(browse);
  show_status();
  switch (mode) {
    case kIdle:
      if (call("eof").is_true()) keyboard(key::enter);
      break;
    case kTopHit: state.top_hit = true; break;
    case kEmpty:
      state.bottom_hit = true;
      keyboard(key::down);
      break;
    case kBottomHit:
      state.bottom_hit = true;
      show_status();
      if (key == key::down && (state.append_when_empty || call("reccount").integer() > 0)) {
        show_status();
        state.append_mode = true;
        return kAppend;
      }
      break;
    case kKey: return on_key(browse, column, row, col, key);
    case kStart: state.append_mode = false; break;
  }
  show_status();
  return kGoOn;
}

// _T_BROWSE([nTop], [nLeft], [nBottom], [nRight], [aColours], [lConfirmAbort], [lAppendWhenEmpty], [xFootSep])
DV_PROCEDURE(_t_browse) {
  const Args args = frame.args;
  const Held confirm(call("set", kConfirmSwitch, false)), scoreboard(call("set", kScoreboardSwitch, false));
  const Held colours(call("setcolor"));
  const ScopeExit put_back([&] {
    without_break([&] {
      call("set", kScoreboardSwitch, scoreboard);
      call("set", kConfirmSwitch, confirm);
    });
  });
  if (!call("used").is_true()) {
    call("alert", "No database open to BROWSE()");
    return false;
  }
  if (state.running) {
    call("alert", "The BROWSE() cannot be called;recursively, use DBEDIT();or Tbrowse object");
    return false;
  }
  const ScopedValue running(state.running, true);
  state.confirm_abort = args[kConfirmAbort].is_nil() || args[kConfirmAbort].is_true();
  if (args[kAppendWhenEmpty].is_logical()) state.append_when_empty = args[kAppendWhenEmpty].logical();
  take_colours(args[kColours]);
  _key_buf.clear();
  state.append_mode = state.was_append_mode = state.top_hit = state.bottom_hit = false;
  state.number_width = number_width();
  state.status_width = kStatusBase + 2 * state.number_width;
  place_window(args);
  const Value names = call("array", call("fcount"));
  call("afields", names);
  const Held screen_under(call("savescreen", state.top, state.left, state.bottom, state.right));
  state.status_row = state.top + 1;
  draw_frame();
  const Value none;
  call("dbedit", state.top + 2, state.left + 1, state.bottom - 1, state.right - 1, names, "_t_BrowUDF", none, none,
       kHeadSep, kColSep, args[kFootSep]);
  call("setcolor", colours);
  call("restscreen", state.top, state.left, state.bottom, state.right, screen_under);
  return true;
}

}  // namespace dv::browse_command
