// The class `_tWindows`: opening, selecting and closing text windows.
#include "terminal/windows/window_manager.h"

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/status.h"
#include "io/base/io_startup.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_cursors.h"

namespace dv {
namespace {

constexpr int kLeastRows = 3;
constexpr int kLeastCols = 4;

int current_id() { return DvTui_winInit().current_id(); }

Value init(Method& m) {
  if (!Value(vgsRuntimeStatus.window_manager).is_object()) return m.self;
  vgs_rte(Err::warning, "Class _Windows is already instantiated");
  return {};
}

std::string too_small_text(Args corners, const CellRect& area) {
  std::string text = "Open subwindow/Wopen(";
  int i = 0;
  for (int clipped : {area.top, area.left, area.bottom, area.right}) {
    const int given = corners.integer(i++);
    text += given == clipped ? format("%d,", given) : format("%d(%d),", given, clipped);
  }
  return text + "[...]);not enought " + (area.right >= area.left + (kLeastCols - 1.0) ? "rows" : "columns");
}

// Asked with the base screen current. Raises the error when the corners will not do.
std::optional<CellRect> window_area(Args corners) {
  for (int i = 0; i < 4; ++i) {
    if (corners.is_numeric(i)) continue;
    vgs_rte(Err::developer_warning,
            "Wopen(r1,c1,r2,c2,[lDel],[caption],[winMode],[inPixel]);rows and columns must be numeric");
    return std::nullopt;
  }
  const CellRect area = CellRect{corners.integer(0), corners.integer(1), corners.integer(2), corners.integer(3)}.within(
      screen.base.whole());
  if (!area.empty() && area.rows() >= kLeastRows && area.cols() >= kLeastCols) return area;
  vgs_rte(Err::warning, too_small_text(corners, area));
  return std::nullopt;
}

void show_new_window(int id, bool blank) {
  DvTui_winSelect(id);
  vgs_tsetcoor(id, {});
  CellWindow& outer = DvTui_winInit().current->outer;
  if (blank || DvTui_winInit().shadows) {
    clr_w_blanks(outer, outer.whole());
  } else {
    outer.overwrite_from(screen.base);
  }
  DvTui_winAddShadow();
  DvTui_winCompose();
}

// open(nTop, nLeft, nBottom, nRight, [lBlank], [cCaption], [winMode], [inPixel], [cFrame]): the new id, or -1.
Value open(Method& m) {
  const Args args = m.args.from(1);
  const Value caption = args[5], frame = args[8];
  const ScreenUpdate update;
  const int before = current_id();
  vgs_trescoor();
  select_window(kBaseScreenId);
  const std::optional<CellRect> area = window_area(args);
  const int id = area ? DvTui_winCreate(*area) : kNoWindow;
  if (id == kNoWindow) {
    select_window(before);
    return kNoWindow;
  }
  show_new_window(id, args.truth_or(4, false));
  if (caption.is_text() || frame.is_text()) {
    const bool framed = frame.is_text() && !frame.is_empty();
    send(m.self, "box", framed ? frame : Value(vgsGlobSettingC(gset::single_frame, kSingleLineBox)));
    if (!caption.text_or("").empty()) send(m.self, "caption", caption);
  }
  vgs_tsetcoor(id, {});
  return id;
}

// close([nWinId]): the id selected afterwards: the highest left, else the one that was current.
Value close(Method& m) {
  const ScreenUpdate update;
  int next = current_id();
  if (const int id = m.args.integer_or(1, kNoWindow); id > 0) select_window(id);
  if (DvTui_winDelete()) {
    DvTui_winApplyColor();
    if (!DvTui_winInit().stack.empty()) next = DvTui_winInit().highest_id();
  }
  select_window(next);
  return next;
}

// closeall(): 0, or -1 when no window was open.
Value closeall(Method&) {
  WindowList& windows = DvTui_winInit();
  const bool any = !windows.stack.empty();
  DvTui_winSaveColor();
  while (!windows.stack.empty()) {
    DvTui_winSelect(windows.stack.back().id);
    DvTui_winDelete();
  }
  DvTui_winApplyColor();
  select_window(kBaseScreenId);
  return any ? 0 : kNoWindow;
}

// select([nWinId]): the id that was current.
Value select(Method& m) {
  const int before = current_id();
  if (const int id = m.args.integer_or(1, kNoWindow); id >= 0) select_window(id);
  return before;
}

// setfocus([x], [nWinId]): whether that window is the current one.
Value setfocus(Method& m) {
  if (!m.args.has(2)) return true;
  return m.args.is_numeric(2) && (m.args.number(2) == kNoWindow || m.args.number(2) == current_id());
}

}  // namespace

void select_window(int id) {
  DvTui_winSaveColor();
  DvTui_winSelect(id);
  if (DvTui_winInit().current != nullptr) {
    DvTui_winCompose();
  } else {
    show_base_screen();
  }
  DvTui_winApplyColor();
}

SwitchedWindow::SwitchedWindow(Value id) {
  if (id.integer_or(kNoWindow) <= 0) return;
  before_ = current_id();
  select_window(id.integer());
}

SwitchedWindow::~SwitchedWindow() {
  if (before_ != kNoWindow) select_window(before_);
}

DV_CLASS(_tWindows, _twindowsnew) {
  c.parent("_windows")
      .public_name("dv2window")
      .method("init", init)
      .method("open", open, 9)
      .method("close", close, 1)
      .method("closeall", closeall)
      .method("select", select, 2)
      .method("setfocus", setfocus, 2)
      .method("maxwinid", [](Method&) { return DvTui_winInit().highest_id(); })
      .method("getwinmode", answers(1), 1)
      .method("maximize", answers(false), 1)
      .method("minimize", answers(false), 1)
      .method("resize", answers(false), 4);
  add_geometry_methods(c);
  add_frame_methods(c);
  add_screen_file_methods(c);
}

// __DV2_FRFR(): after a dialog, has a program's own WSELECT() draw its current window on top again.
DV_PROCEDURE(__dv2_frfr) {
  Var current = declare_private("current_win");
  current = kNoWindow;
  if (is_function("wselect")) current = call("wselect");
  if (current.integer_or(kNoWindow) != kNoWindow) call("wselect", current);
  return {};
}

}  // namespace dv
