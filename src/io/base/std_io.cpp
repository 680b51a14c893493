// `__StdIo`: every screen and keyboard message, with what a mode inherits when it cannot do better.
#include "io/base/std_io.h"

#include "builtins/number/rounding.h"
#include "core/frame/statement_hook.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/base/stream_screen.h"

namespace dv {
namespace {

using namespace stdio;

constexpr int kHideGuiCursor = -17, kDefaultGuiCursor = -21;

// The messages that a stream has nothing to do for.
struct IdleMethod {
  const char* name;
  int parameters;
  Literal answer = {};
};
constexpr IdleMethod kIdleMethods[] = {{"accept", 3, ""},        {"acceptstr", 0, ""},
                                       {"achoice", 1, 0},        {"axit", 0},
                                       {"chr2screen", 1},        {"colorselect", 1},
                                       {"cpyscrvar", 2},         {"delscrvar", 1},
                                       {"dispimage", 11, false}, {"drawarcpie", 5},
                                       {"drawcircle", 4},        {"drawellipse", 5},
                                       {"drawline", 8},          {"drawpolygon", 5},
                                       {"drawrectangle", 5},     {"initscreen", 1, true},
                                       {"inkey", 4, 0},          {"inkey2widget", 2, false},
                                       {"iscolor", 0, false},    {"lastkey", 1, 0},
                                       {"nextkey", 2, 0},        {"pushscrattr", 0},
                                       {"restscr", 7},           {"rowadapt", 0},
                                       {"savescr", 7},           {"setblink", 1, false},
                                       {"setcolor", 1, "W/N"},   {"setcolorobject", 1},
                                       {"setcursor", 1, true},   {"setinput", 3},
                                       {"wait", 3, ""},          {"windowend", 0}};

Body reads(Ivar variable) {
  return [variable](Method& m) -> Value { return m.self[variable]; };
}

Body counts_dispbegin(int step) {
  return [step](Method& m) -> Value {
    m.self[kDispBegin] += step;
    return {};
  };
}

Body changes_colors(Ivar table) {
  return [table](Method& m) { return call("_setcolor4", m.self[table], m.args[1], m.args[2], m.args[3]); };
}

Body needs_terminal(const char* function, bool answers_text = false) {
  return [=](Method&) -> Value {
    vgs_rte(Err::developer_warning, format("%s() is available for Terminal i/o mode only", function));
    return answers_text ? vgs_empty_str : vgs_nil;
  };
}

void init(Method&) {
  exit_with_message("\n\r--- Error in __StdIo{}: cannot instantiate from basic class\n\r", kLongPause,
                    kExitWrongIoMode);
}

Value erralert(Method& m) { return send(m.self, "alert", m.args[1], m.args[2], m.args[3], m.args[4], vgs_nil, false); }

Value redraw(Method& m) {
  send(m.self, "refresh");
  return {};
}

Value newline(Method& m) {
  if (m.args.is_text(1)) m.self[kNewLine] = m.args[1];
  return m.self[kNewLine];
}

Value setguicursor(Method& m) {
  Var cursor = m.self[kGuiCursor];
  if (cursor.size() == 0) cursor = array_of(0, 0, 0, true, false, true, false);
  return cpy_var_deep(cre_tmpvar(), cursor);
}

Value exchange_key(int& key, Args given) {
  const int before = key;
  if (given.is_numeric(0)) {
    key = given.integer(0);
  } else if (given.count() > 0) {
    vgs_rte(Err::developer_warning, "expected numeric for 2.nd argument, ignored");
  }
  return before;
}

Value setio(Method& m) {
  switch (m.args.integer_or(1, 0)) {
    case kTerminalInit:
    case kTerminalType: return "basic i/o";
    case kEscapeDelay: return 0;
    case kOutputMap:
    case kInputMap: return false;
    case kDebuggerKey: return exchange_key(terminal_watch.debugger_key, m.args.from(2));
    case kBreakKey: return exchange_key(terminal_watch.break_key, m.args.from(2));
    case kTypeaheadSwitch: return true;
    default: return {};
  }
}

struct ScreenSize {
  int rows = 0;
  int columns = 0;
};

ScreenSize obtained_size() {
  if (gui_mode()) {
    constexpr int kWidth = 3, kHeight = 4;
    const auto measure = [](int which) { return cc_round2int(send(application(), "currsize", which, false).number()); };
    return {measure(kHeight), measure(kWidth)};
  }
  constexpr int kVisibleColumns = 7, kVisibleRows = 8;
  const Value measures = call("consolesize");
  if (measures.size() < kVisibleRows) return {};
  return {measures[kVisibleRows].integer(), measures[kVisibleColumns].integer()};
}

Value setmode(Method& m) {
  if (!application().is_object() || !m.args.is_numeric(1) || !m.args.is_numeric(2)) return false;
  const double rows = m.args.number(1), columns = m.args.number(2);
  const auto has_that_size = [&] {
    const ScreenSize size = obtained_size();
    return size.rows == rows && size.columns == columns;
  };
  // A terminal keeps its size, and asking for a smaller one would only lower MAXROW() and MAXCOL() for good.
  if (!gui_mode() && !has_that_size()) return false;
  send(application(), "resize", m.args[1], m.args[2], false);
  if (!has_that_size()) return false;
  call("maxcol", false, m.args.integer(2) - 1);
  call("maxrow", false, m.args.integer(1) - 1);
  return true;
}

void define_variables(Class& c) {
  for (const Ivar name : {kCurrentColors, kDefaultColors, kSelectedColors, kGuiCursor}) c.variable(name, Type::array);
  for (const Ivar name : {kAcceptText, kDescription, kNewLine}) c.variable(name, Type::text);
  for (const Ivar name : {kColumnPixels, kRowPixels, kDispBegin, kDrawColumn, kDrawRow, kTypeahead}) {
    c.variable(name, Type::integer);
  }
  for (const Ivar name : {kScreenWidth, kScreenHeight, kMaxColumn, kMaxRow, kColumn, kRow}) {
    c.variable(name, Type::number);
  }
  c.variable(kIntensity, Type::logical)
      .variable(kFont)
      .exported(kColorCount, Type::integer)
      .exported(kHasColor, Type::logical)
      .exported(kThinLine, Type::integer, 2)
      .exported(kThickLine, Type::integer, 5)
      .exported(kSavedScreen);
}

void show_gui_cursor(Value row, Value column, int shape) {
  call("setguicursor", row, column, shape);
  call("processevents");
}

}  // namespace

Value stdio::initial_colors() {
  const Value table = make_array(kColorPairs);
  for (Var pair : table.elements()) pair = array_of(array_of(0, 0, 0), array_of(255, 255, 255));
  return table;
}

DV_CLASS(__StdIo, __stdionew) {
  define_variables(c);
  define_stream_screen(c);
  for (const IdleMethod& idle : kIdleMethods) c.method(idle.name, answers(idle.answer), idle.parameters);
  for (const char* cell_size : {"colsize", "rowsize"}) c.access(cell_size, answers(1)).assign(cell_size, answers(1));

  c.read_only("_descript", kDescription)
      .property("font", {.place = kFont, .accepts = only(Type::object), .answers = Answer::nil})
      .method("init", init, 1)
      .method("row", reads(kRow), 1)
      .method("col", reads(kColumn), 1)
      .method("maxrow", reads(kMaxRow), 2)
      .method("maxcol", reads(kMaxColumn), 2)
      .method("dispbegin", counts_dispbegin(1))
      .method("dispend", counts_dispbegin(-1))
      .method("dispcount", reads(kDispBegin))
      .method(
          "alert", [](Method& m) { return call_with("_balert", m.args.from(1).first(7)); }, 7)
      .method("erralert", erralert, 4)
      .method(
          "run", [](Method& m) { return call("_brun", m.args[1], m.args[2], m.args[3]); }, 3)
      .method(
          "tone", [](Method& m) { return send(m.self, "beep"); }, 2)
      .method(
          "background", [](Method&) { return make_array(); }, 3)
      .method("popscrattr", redraw)
      .method("resized", redraw)
      .method("newline", newline, 1)
      .method("screen2chr", needs_terminal("Screen2chr"), 1)
      .method("scrdos2unix", needs_terminal("ScrDos2Unix"), 6)
      .method("scrunix2dos", needs_terminal("ScrUnix2Dos", true), 5)
      .method("setcolordef", changes_colors(kDefaultColors), 3)
      .method("setcolorrgb", changes_colors(kCurrentColors), 3)
      .method("setguicursor", setguicursor, 6)
      .method("setio", setio, 3)
      .method("setmode", setmode, 2);
}

// _GUICURSON([lOn | cOn]): hides the text cursor of the GUI, and shows it again when asked to.
DV_BUILTIN(_guicurson) {
  if (!gui_mode()) return {};
  const bool on = args.logical_or(0, equal_ignoring_case(args.text_or(0, ""), "ON"));
  const int shape = settings.gui_cursor_shape;
  const Value row = call("row");
  const Value column = call("col");
  show_gui_cursor(row, column, kHideGuiCursor);
  if (on) show_gui_cursor(row, column, shape != 0 ? shape : kDefaultGuiCursor);
  return {};
}

}  // namespace dv
