// The class `_gWindows`: the windows of a GUI program are MDI children of the main window, each a screen window.
#include "core/runtime.h"
#include "core/status.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/flat/screen.h"
#include "io/base/windows.h"

namespace dv {
namespace {

constexpr int kNoWindow = -1;
// An entry of `awincoord`: the window's corners, then the font it was opened with.
enum Entry : int { kEntryId = 1, kEntryCaption, kEntryPixels, kEntryFontName, kEntryFontSize, kEntrySize = 5 };

Value init(Method& m) {
  if (!Value(vgsRuntimeStatus.window_manager).is_object()) return m.self;
  vgs_rte(Err::warning, "Class _Windows is already instantiated");
  return {};
}

Value entry_of(Value self, int id) {
  const Value table = self[kWindowCoordinates];
  return id >= 1 && id <= table.size() ? table[id] : Value();
}

// The font that the window was opened with is the font again once it is current.
void restore_font(Value self, int id) {
  const Value entry = entry_of(self, id);
  if (entry.size() < kEntrySize) return;
  call("_setdeffon", entry[kEntryFontName], entry[kEntryFontSize], false, false, false, false, Value(), false);
}

void remember(Value self, int id, Value caption, bool in_pixels) {
  Var table = self[kWindowCoordinates];
  if (!table.is_array()) table = make_array();
  while (table.size() < id) table.append(make_array());
  const Value font = application().is_object() ? get(application(), "font") : Value();
  const Value name = font.is_object() ? get(font, "fontname") : Value();
  const Value size = font.is_object() ? get(font, "size") : Value();
  table[id] = array_of(id, caption, in_pixels, name, size);
}

// open(nTop, nLeft, nBottom, nRight, [lBlank], [cCaption], [nMode], [lInPixel]): the new window's id, or -1.
Value open(Method& m) {
  for (int i = 1; i <= 4; ++i) {
    if (m.args.is_numeric(i)) continue;
    vgs_rte(Err::developer_warning,
            "Wopen(r1,c1,r2,c2,[lDel],[caption],[winMode],[inPixel]);rows and columns must be numeric");
    return kNoWindow;
  }
  const std::string caption(m.args.text_or(6, ""));
  // Without an MDI area the window is one of its own.
  const bool mdi = application().is_object() && send(application(), "ismdi").is_true();
  const int id = DVGUICreateWindow(caption.c_str(), mdi ? kMdiWindow : kTopLevelWindow);
  if (id < 0) return kNoWindow;
  const bool in_pixels = m.args.logical_or(8, false);
  const double cw = in_pixels ? 1 : get(application(), "colsize").number_or(1);
  const double rh = in_pixels ? 1 : get(application(), "rowsize").number_or(1);
  const auto x = [cw](double column) { return static_cast<int>(column * cw); };
  const auto y = [rh](double row) { return static_cast<int>(row * rh); };
  DVGUIMoveUserWindow(id, x(m.args.number(2)), y(m.args.number(1)));
  DVGUIResizeUserWindow(id, x(m.args.number(4) - m.args.number(2) + 1), y(m.args.number(3) - m.args.number(1) + 1));
  DVGUISelectWindow(id);
  DVGUIDisplayWindow(id);
  remember(m.self, id, m.args[6], in_pixels);
  return id;
}

// close([nWinId]): the id that is current afterwards.
Value close(Method& m) {
  const int id = m.args.integer_or(1, DVGUICurrentWindowId());
  if (id > 0) DVGUICloseWindow(id);
  const int now = DVGUICurrentWindowId();
  restore_font(m.self, now);
  return now;
}

// select([nWinId], [lFocus], [lFont]): the id that was current.
Value select(Method& m) {
  const int before = DVGUICurrentWindowId();
  if (const int id = m.args.integer_or(1, kNoWindow); id >= 0 && DVGUISelectWindow(id)) {
    if (m.args.logical_or(2, false)) DVGUIFocusWindow(id);
    restore_font(m.self, id);
  }
  return before;
}

Value closeall(Method& m) {
  bool any = false;
  for (int id = DVGUIMaxWindowId(); id >= 2; --id) any = DVGUICloseWindow(id) || any;
  restore_font(m.self, DVGUICurrentWindowId());
  return any ? 0 : kNoWindow;
}

}  // namespace

DV_CLASS(_gWindows, _gwindowsnew) {
  c.parent("_windows")
      .method("init", init)
      .method("open", open, 8)
      .method("close", close, 1)
      .method("closeall", closeall)
      .method("select", select, 3)
      .method("maxwinid", [](Method&) -> Value { return DVGUIMaxWindowId(); })
      .method(
          "setfocus", [](Method& m) -> Value { return DVGUIFocusWindow(m.args.integer_or(2, 0)); }, 2)
      .method(
          "maximize", [](Method& m) -> Value { return DVGUIMaximiseWindow(m.args.integer_or(1, 0)); }, 1)
      .method(
          "minimize", [](Method& m) -> Value { return DVGUIIconifyWindow(m.args.integer_or(1, 0)); }, 1)
      .method(
          "restore", [](Method& m) -> Value { return DVGUIRestoreWindow(m.args.integer_or(1, 0)); }, 1);
}

}  // namespace dv
