// The class `_tAppWindow`: the application object of terminal mode. It answers all that a GUI application window
// does, mostly by doing nothing, so that one program serves both modes.
#include <algorithm>

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/key_status.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "terminal/application/terminal_app.h"
#include "terminal/keys/key_reader.h"

namespace dv {
namespace {

using namespace terminal_app;

constexpr Ivar kNotifyBlocks{"anotifyblo"}, kUserWindows{"auserwin"}, kCurrentUserWindow{"curruserwi"};
constexpr Ivar kWindowSize{"awinsize"}, kBackground{"cbackgrcol"}, kHidden{"ishidden"}, kApp{"oapp"};
constexpr Ivar kStatusBar{"ostatusbar"}, kTitle{"title"}, kAttributes{"winattrib"};

constexpr TraceBits kTraceShutDown = mask1(0x800);
constexpr int kExitAppNotInstantiated = 102;
constexpr int kNotGiven = -1;
constexpr int kLeastExtent = 24;
constexpr int kNotifications = 4;

enum SizeEntry : int { kTop = 1, kLeft, kHeight, kWidth };

Static window_manager;

void adopt_application(Value self, Value app) {
  self[kApp] = app;
  self[kArguments] = call("aclone", send(app, "prgargs"));
  self[kFont] = get(app, "font");
  self[kColumnPixels] = get(app, "colsizepx");
  self[kRowPixels] = get(app, "rowsizepx");
  if (!gui_mode()) refuse("oApp argument passed but not yet\n--- instantiated, exiting", kExitAppNotInstantiated);
}

// A pixel is a cell.
void set_font_and_cell(Value self) {
  self[kFont] = call("_tfontnew");
  put(std_io(), "font", self[kFont]);
  for (const Value object : {self, std_io()}) {
    put(object, "colsize", 1);
    put(object, "rowsize", 1);
  }
}

// init([oApp], [nTop], [nLeft], [nHeight], [nWidth], [cCaption], [nAttributes])
void init(Method& m) {
  const Value self = m.self;
  self[kHidden] = true;
  require_terminal_build("_tAppWindow");
  if (m.args[1].is_object()) {
    adopt_application(self, m.args[1]);
  } else {
    self[kArguments] = program_arguments();
    claim_application("_tAppWindow");
  }
  start_terminal(self);
  set_font_and_cell(self);
  self[kWindowSize] = array_of(kNotGiven, kNotGiven, kNotGiven, kNotGiven, kLeastExtent, kLeastExtent,
                               get(self, "desktophei"), get(self, "desktopwid"));
  send(self, "defsize", array_of(m.args[2], m.args[3], m.args[4], m.args[5]), true, false);
  if (m.args.number_or(7, kNotGiven) <= 0) self[kAttributes] = 1;
  self[kTitle] = m.args.is_text(6) && !m.args[6].is_empty() ? m.args[6] : call("execname");
  self[kNotifyBlocks] = make_array(kNotifications);
  self[kUserWindows] = array_of(0);
  self[kCurrentUserWindow] = 1;
  self[kStatusBar] = call("_tstatusba", self);
  self[kBackground] = "N";
  vgsRuntimeStatus.window_manager = window_manager = call("_twindowsnew");
  refresh_key_status = t_InitKeys;
  t_InitKeys();
}

// The program ends with its window.
Value axit(Method&) {
  --_GlobAppLinks;
  if (!quitting()) vgs_quit();
  return {};
}

Value axitreset(Method& m) {
  DV_TRACE(kTraceShutDown, "\nStdio:AxitReset() %s\n", vgsCallstack());
  if (m.self[kConsoleSize].size() > 0) m.self[kConsoleSize] = call("consolesize", "T");
  return {};
}

Value background(Method& m) {
  const Value colour = m.self[kBackground];
  return colour.is_text() && !colour.is_empty() ? colour : "N";
}

void set_background(Method& m) {
  if (m.args.is_text(1)) m.self[kBackground] = m.args[1];
}

void set_background_rgb(Method& m) {
  if (m.args[1].size() == 3) m.self[kBackground] = call("rgb2colors", m.args[1]);
}

// currsize(n): that measure of CONSOLESIZE(), or 0.
Value currsize(Method& m) {
  const Value console = call("consolesize");
  const int position = m.args.integer_or(1, kNotGiven);
  return position >= 1 && position <= console.size() ? Value(console[position]) : Value(0);
}

// The size table, with the console window's measures for those that were never given.
Value known_size(Value self) {
  const Value size = call("aclone", self[kWindowSize]);
  const Value console = call("consolesize");
  if (size.size() < kWidth || console.size() <= kWindowBottom) return size;
  const auto complete = [&](SizeEntry entry, Metric to, int from) {
    const int end = console[to].integer();
    if (size[entry].number_or(0) == kNotGiven && end >= 0 && from >= 0) size[entry] = end - from;
  };
  complete(kTop, kWindowTop, 0);
  complete(kLeft, kWindowLeft, 0);
  complete(kHeight, kWindowBottom, console[kWindowTop].integer());
  complete(kWidth, kWindowRight, console[kWindowLeft].integer());
  return size;
}

// defsize([aNew], [x], [lAnswer]): stores the numbers of aNew, and answers the table before.
Value defsize(Method& m) {
  const Value size = m.self[kWindowSize], given = m.args[1];
  const Value before = m.args.logical_or(3, size.size() > 0) ? known_size(m.self) : Value();
  for (int i = 1; i <= std::min(given.size(), size.size()); ++i) {
    if (given[i].is_numeric()) size[i] = call("round", given[i], 0);
  }
  return before;
}

// errormessage(cText, [x], [aChoices])
Value errormessage(Method& m) { return call("alert", m.args[1], m.args[3].is_array() ? m.args[3] : Value()); }

// move([nTop], [nLeft])
void move(Method& m) {
  if (m.args.is_numeric(1) || m.args.is_numeric(2)) call("consolesize", array_of(m.args[2], m.args[1]));
}

// resize([nRows], [nCols]): a size that is left out stays. The terminal is asked for that many rows and columns: one
// fewer of each would shrink a terminal that already has the size.
void resize(Method& m) {
  const auto given = [&](int i) { return m.args.number_or(i, 0) > 0 ? Value(m.args.integer(i)) : Value(); };
  const auto last_of = [&](int i) { return m.args.number_or(i, 0) > 0 ? Value(m.args.integer(i) - 1) : Value(); };
  const Value last_row = last_of(1), last_col = last_of(2), nil;
  call("consolesize", array_of(nil, nil, nil, nil, given(2), given(1)));
  if (!vgsGlobSettingL(gset::resize_sets_limits, false)) return;
  if (!last_row.is_nil()) call("maxrow", false, last_row);
  if (!last_col.is_nil()) call("maxcol", false, last_col);
}

void nothing(Method&) {}

void add_fixed_answers(Class& c) {
  for (const char* name : {"display", "processevents", "movemdiwindow", "resizemdiwindow"}) c.method(name, nothing);
  for (const char* name : {"enablehorizontalscroll", "enableverticalscroll", "enablemaxbox", "enableminbox",
                           "fontapply", "ismdi", "mousetrap", "mouseapptrap", "closemdiwindow"}) {
    c.method(name, answers(false));
  }
  for (const char* name : {"mcol", "mrow", "mcolapp", "mrowapp", "show"}) c.method(name, answers(0));
  for (const char* name : {"notifyall", "notifyclos", "notifymove", "notifyresi"}) {
    c.access(name, answers({})).assign(name, answers({}));
  }
  c.access("style", answers(0)).assign("style", answers({}));
  c.access("caption", answers("")).assign("caption", nothing);
  c.read_only("attrib", kAttributes).assign("attrib", nothing);
}

}  // namespace

DV_CLASS(_tAppWindow, _tappwindow) {
  c.parent("_tApp")
      .public_name("Applic")
      .variable(kNotifyBlocks, Type::array)
      .variable(kUserWindows, Type::array)
      .variable(kCurrentUserWindow, Type::integer)
      .variable(kWindowSize, Type::array)
      .variable(kBackground)
      .variable(kHidden, Type::logical)
      .variable(kApp)
      .variable(kStatusBar)
      .variable(kTitle, Type::text)
      .variable(kAttributes, Type::integer)
      .read_only("statusbar", kStatusBar)
      .access("colorbackg", background)
      .assign("colorbackg", set_background)
      .access("colorrgbba", [](Method& m) { return call("_color2rgb", background(m)); })
      .assign("colorrgbba", set_background_rgb)
      .method("init", init, 7)
      .method("axit", axit)
      .method("axitreset", axitreset)
      .method("createmdiwindow", [](Method& m) { return m.self[kCurrentUserWindow]; })
      .method("currwinid", [](Method& m) { return m.self[kUserWindows][m.self[kCurrentUserWindow].integer()]; })
      .method("hide", [](Method& m) { m.self[kHidden] = true; })
      .method("currsize", currsize, 1)
      .method("defsize", defsize, 3)
      .method("errormessage", errormessage, 6)
      .method("move", move, 3)
      .method("resize", resize, 4);
  add_fixed_answers(c);
}

}  // namespace dv
