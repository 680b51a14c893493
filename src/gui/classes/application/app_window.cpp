// The class `_gAppWindow`: the application object of GUI mode, which builds the main window.
#include <algorithm>
#include <array>

#include "core/keyboard/key_status.h"
#include "core/startup/console.h"
#include "core/startup/program.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/status.h"
#include "gui/classes/application/gui_app.h"
#include "gui/classes/application/interrupt.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/flat/screen.h"
#include "gui/layer/screen/screen_input.h"

namespace dv {
namespace {

using namespace gui_app;

constexpr Ivar kNotifyBlocks{"anotifyblo"}, kStatusBar{"ostatusbar"}, kTitle{"title"}, kApp{"oapp"};

constexpr TraceBits kTraceCallbacks = mask1(0x800);
constexpr int kFirstScreen = 1;
constexpr int kFamilyLength = 64;
constexpr const char* kScreenFamily = "Monospace";
constexpr int kScreenFontSize = 11;
constexpr int kRowsAtFirst = 25, kColumnsAtFirst = 80;

// The notify blocks, by the event they answer; every other event goes to the first.
enum Notification : int { kNotifyAll = 1, kNotifyClose, kNotifyMove, kNotifyResize, kNotifications = kNotifyResize };
enum EventNumber : int { kMoveEvent = 13, kResizeEvent = 14, kCloseEvent = 19 };
enum CurrentSize : int { kColumns = 3, kRows = 4 };

// The main window is never smaller than a few lines of text, and never larger than the desktop.
constexpr int kLeastColumns = 20, kLeastRows = 5;

Static window_manager;
DvGuiFontStru screen_font_record, window_font_record;

Notification notification_of(int event) {
  switch (event) {
    case kCloseEvent: return kNotifyClose;
    case kMoveEvent: return kNotifyMove;
    case kResizeEvent: return kNotifyResize;
    default: return kNotifyAll;
  }
}

// The record that the layer was given belonged to `init`'s frame and may hold another value by now, so the
// application object is looked up afresh.
int _bb_gappwindow_gencallback(DVvar*, int event, int window_id, const char* origin) {
  static bool running = false;
  if (running) return 1;
  const Value self = application();
  if (!self.is_object() || !self.is_a("_gAppWindow")) return -1;
  const TemporaryScope temporaries;
  const Value block = self[kNotifyBlocks][notification_of(event)];
  if (!block.is_block()) return -1;
  const ScopedValue inside(running, true);
  const Value answer = eval(block, event, window_id, origin ? origin : "");
  return answer.is_logical() && !answer.logical() ? 0 : 1;
}

void menuCallback(int id, DVvar* self) {
  DV_TRACE(kTraceCallbacks, "_gapp:menuCallback: menuID=%d, self=%p\n", id, static_cast<void*>(self));
}

void toolCallback(int id) {
  DV_TRACE(kTraceCallbacks, "_gapp:toolCallback: winID=%d, self=%p\n", id, static_cast<void*>(application().record()));
}

// The key status of the lock keys comes from the keyboard, which only the toolkit reads.
void refresh_gui_key_status() { DvGuiSyncLockKeys(); }

unsigned char flag(int attributes, int bit) { return (attributes & bit) != 0 ? 1 : 0; }

// The record of a font object, which lives until the main window has read it; null without a font.
DvGuiFontStru* font_record(Value font_object, DvGuiFontStru& record) {
  QFont* font = toolkit_font(font_object);
  if (!font) return nullptr;
  char name[kFamilyLength];
  DVGUIfontName(font, nullptr, name, sizeof name);
  record.name = name;
  record.size = static_cast<int>(DVGUIfontSizePoint(font, 0));
  return &record;
}

// The screens show the application's font, a fixed-pitch one unless the program chose another; the window's own
// font is the application window font, the application's or the one given to `init`.
DvGuiFontStru* screen_font(Value self) { return font_record(self[kFont], screen_font_record); }

DvGuiFontStru* window_font(Value self) {
  const Value given = self[kApp].is_object() ? get(self[kApp], "fontwindow") : Value();
  const Value font = self[kWindowFont].is_object() ? Value(self[kWindowFont]) : given;
  return font_record(font, window_font_record);
}

DvGuiAppWinParam record_of(Value self, int attributes) {
  DvGuiAppWinParam record;
  record.mdi = flag(attributes, kMdiAttribute);
  record.menuBar = flag(attributes, kMenuBarAttribute);
  record.toolBar = flag(attributes, kToolBarAttribute);
  record.statusBar = (attributes & kNoStatusBarAttribute) ? 0 : 1;
  record.reservedFlag = flag(attributes, kReservedAttribute);
  record.screenFont = screen_font(self);
  record.appFont = window_font(self);
  record.minWidth = kLeastColumns * std::max(1, self[kColumnPixels].integer_or(1));
  record.minHeight = kLeastRows * std::max(1, self[kRowPixels].integer_or(1));
  record.maxWidth = DVGUIapplicDesktopWidth();
  record.maxHeight = DVGUIapplicDesktopHeight();
  record.menuCallBack = menuCallback;
  record.toolCallBack = toolCallback;
  return record;
}

void make_font(Value self) {
  if (is_function("_gfontnew")) put(self, "font", call("_gfontnew", kScreenFamily, kScreenFontSize));
}

void build_main_window(Value self, int attributes) {
  std::string caption = self[kTitle].string();
  DvGuiAppWinParam record = record_of(self, attributes);
  record.caption = caption.c_str();
  if (!DVGUIappWinCreate(&record)) {
    exit_with_message("\n--- Error in GUI start-up: the main window could not be made\n", 0, kExitWrongIoMode);
  }
  DVGUISetWindowHScrollBarMode(kFirstScreen, flat_scroll_mode(record.hScrollBarMode));
  DVGUISetWindowVScrollBarMode(kFirstScreen, flat_scroll_mode(record.vScrollBarMode));
  DVGUISetApplicCallback(_bb_gappwindow_gencallback, self.record());
}

int attributes_asked(Args args) {
  if (args.number_or(7, 0) > 0) return args.integer(7);
  const int kind = run_info.program.main_window_kind;
  return kind > 0 ? kind : kDefaultAttributes;
}

// init([oApp], [nTop], [nLeft], [nHeight], [nWidth], [cCaption], [nAttributes])
void init(Method& m) {
  const Value self = m.self;
  if (m.args[1].is_object()) {
    self[kApp] = m.args[1];
    self[kArguments] = call("aclone", send(m.args[1], "prgargs"));
  } else {
    self[kArguments] = program_arguments();
    start_gui("_gAppWindow");
  }
  self[kNotifyBlocks] = make_array(kNotifications);
  self[kTitle] = m.args.is_text(6) && !m.args[6].is_empty() ? m.args[6] : call("execname");
  const int attributes = attributes_asked(m.args);
  self[kAttributes] = attributes;
  make_font(self);
  build_main_window(self, attributes);
  // The status bar asks the standard i/o object about colours, so it comes first, as in terminal mode.
  vgsRuntimeStatus._oStdIO = declare_constant("_ostdio", call("_gstdionew"));
  vgsRuntimeStatus.window_manager = window_manager = is_function("_gwindowsnew") ? call("_gwindowsnew") : Value();
  refresh_key_status = refresh_gui_key_status;
  ptr_signal_abort = signal_gAbort;
  self[kStatusBar] = call("_gstatusba", self);
  const bool sized = m.args.is_numeric(4) && m.args.is_numeric(5);
  send(self, "resize", sized ? m.args[4] : Value(kRowsAtFirst), sized ? m.args[5] : Value(kColumnsAtFirst), false);
  if (m.args.is_numeric(2) && m.args.is_numeric(3)) send(self, "move", m.args[2], m.args[3]);
}

// The program ends with its window.
Value axit(Method& m) {
  m.super("axit");
  if (!quitting()) vgs_quit();
  return {};
}

// resize(nRows, nCols, [lPixels]): the central screen takes that many cells.
void resize(Method& m) {
  const bool pixels = m.args.logical_or(3, false);
  const int rows = m.args.integer_or(1, 0), columns = m.args.integer_or(2, 0);
  if (rows <= 0 || columns <= 0) return;
  const int height = pixels ? rows : rows * get(m.self, "rowsize").integer_or(1);
  const int width = pixels ? columns : columns * get(m.self, "colsize").integer_or(1);
  DVGUIResizeImage(0, width, height);
  DVGUIResizeApplicWindow(width, height, 1);
}

// currsize(n): 3 the columns, 4 the rows of the central widget; 0 for other n.
Value currsize(Method& m) {
  const auto [width, height] = DVGUIApplicWindowSize(2);
  switch (m.args.integer_or(1, 0)) {
    case kColumns: return width / std::max(1, get(m.self, "colsize").integer_or(1));
    case kRows: return height / std::max(1, get(m.self, "rowsize").integer_or(1));
    default: return 0;
  }
}

// move(nTop, nLeft): in pixels.
void move(Method& m) { DVGUIMoveApplicWindow(m.args.integer_or(2, 0), m.args.integer_or(1, 0)); }

Value caption(Method&) { return std::string(DVGUIApplicWindowCaption(nullptr)); }

void set_caption(Method& m) {
  if (!m.args.is_text(1)) return;
  m.self[kTitle] = m.args[1];
  DVGUIApplicWindowCaption(m.args[1].string().c_str());
}

void display(Method&) { DVGUIDisplayWindow(kFirstScreen); }

void add_notifications(Class& c) {
  const std::pair<const char*, Notification> names[] = {{"notifyall", kNotifyAll},
                                                        {"notifyclos", kNotifyClose},
                                                        {"notifymove", kNotifyMove},
                                                        {"notifyresi", kNotifyResize}};
  for (const auto& [name, which] : names)
    c.property(name, {.place = {kNotifyBlocks, static_cast<int>(which)}, .accepts = or_nil(only(Type::block))});
}

}  // namespace

DV_CLASS(_gAppWindow, _gappwindow) {
  c.parent("_gApp")
      .public_name("Applic")
      .variable(kNotifyBlocks, Type::array)
      .variable(kStatusBar)
      .variable(kTitle, Type::text)
      .variable(kApp)
      .read_only("statusbar", kStatusBar)
      .access("caption", caption)
      .assign("caption", set_caption)
      .method("init", init, 7)
      .method("axit", axit)
      .method("display", display)
      .method("show", display)
      .method("hide", [](Method&) { DVGUIHideApplicWindow(); })
      .method("ismdi", [](Method& m) { return (m.self[kAttributes].integer_or(0) & kMdiAttribute) != 0; })
      .method("processevents", [](Method& m) { DVGUIapplicProcessEvents(m.args.integer_or(1, 0)); })
      .method(
          "errormessage",
          [](Method& m) { return call("alert", m.args[1], m.args[3].is_array() ? m.args[3] : Value()); }, 6)
      .method("currsize", currsize, 1)
      .method("resize", resize, 3)
      .method("move", move, 2);
  add_notifications(c);
}

}  // namespace dv
