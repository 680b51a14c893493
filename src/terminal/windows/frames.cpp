// The class `_tWindows`: margins, frames, captions and shadows. A frame is only characters in the window; what keeps
// output off it is that the usable area becomes a window of its own inside.
#include <algorithm>

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/settings.h"
#include "core/status.h"
#include "io/base/box_frames.h"
#include "io/base/windows.h"
#include "terminal/screen/window_cursors.h"
#include "terminal/windows/window_manager.h"

namespace dv {
namespace {

constexpr int kNoMargin = -55555;  // reaches beyond any window
constexpr std::size_t kFrameLength = 8;
constexpr std::size_t kLongestShadowColor = 98;
constexpr int kCaptionColumn = 2;
constexpr int kShadowsOff = -1;

void set_usable_area(TerminalWindow& window, const CellRect& area) {
  if (window.inner) window.outer.overwrite_from(*window.inner);
  window.inner.reset();
  if (area != window.outer.area()) window.inner.emplace(area).overwrite_from(window.outer);
  window.usable().move_cursor({});
  direct_output_to(window.usable());
  vgs_tsavcoor();
  DvTui_winApplyColor();
  DvTui_winCompose();
}

// The usable area less the margins, kept inside the window. Empty when the margins leave nothing.
CellRect inside_margins(TerminalWindow& window, Args margins) {
  const auto margin = [&](int i, int fallback) {
    return std::clamp(margins.integer_or(i, fallback), kNoMargin, -kNoMargin);
  };
  const int top = margin(0, 0), left = margin(1, 0), bottom = margin(2, kNoMargin), right = margin(3, kNoMargin);
  const CellRect whole = window.outer.area(), present = window.usable().area();
  if (bottom == kNoMargin && right == kNoMargin) return whole;
  const CellPos origin{std::clamp(present.top + top, whole.top, whole.bottom),
                       std::clamp(present.left + left, whole.left, whole.right)};
  return CellRect::at(origin, present.rows() - top - bottom, present.cols() - left - right).within(whole);
}

// format([nTop], [nLeft], [nBottom], [nRight], [x], [nWinId]): narrows the usable area by margins; without the last
// two, widens it to the whole window. Answers the window's id, or 1 when nothing would be left.
Value format_window(Method& m) {
  const SwitchedWindow switched(m.args[6]);
  TerminalWindow* window = switched.get();
  if (window == nullptr) return kBaseScreenId;
  const CellRect area = inside_margins(*window, m.args.from(1));
  if (area.empty()) return 1;
  set_usable_area(*window, area);
  return window->id;
}

std::string frame_text(Value frame) {
  if (frame.is_text()) return frame.string();
  if (frame.is_numeric()) return vgsBoxFrameChars(frame.integer());
  return vgsGlobSettingC(gset::double_frame, std::string(kFrameLength, ' ')).substr(0, kFrameLength) + ' ';
}

// box([cFrame | nFrame], [cColours], [nWinId]): frames the usable area and narrows it. Answers the current id.
Value box(Method& m) {
  if (const SwitchedWindow window(m.args[3]); window.get() != nullptr) {
    DvTui_winSaveColor();
    const CellRect edge = screen.stdscr->whole();
    if (edge.rows() > 2 && edge.cols() > 2) {
      send(std_io(), "dispbox", 0, 0, edge.bottom, edge.right, frame_text(m.args[1]), m.args[2]);
      send(m.self, "format", 1, 1, 1, 1);
    }
  }
  return DvTui_winInit().current_id();
}

void write_caption(Method& m) {
  const ScopedValue on_screen(vgs_flagto.device, kDeviceScreen);
  DvTui_winSaveColor();
  send(m.self, "format");
  send(std_io(), "setpos", 0, kCaptionColumn);
  send(std_io(), "devout", m.args[1], m.args[3]);
  send(m.self, "format", 1, 1, 1, 1);
}

// caption([cCaption], [nWinId], [cColours]): writes on the top of the frame, and answers the caption before.
Value caption(Method& m) {
  const SwitchedWindow window(m.args[2]);
  if (window.get() == nullptr) return {};
  const int id = window.get()->id;
  const Value captions = m.self[kWindowCaptions];
  if (captions.size() < id) captions.resize(id);
  const Value before = snapshot(captions[id]);
  if (m.args.is_text(1) || !m.args.has(1)) captions[id] = m.args[1];
  if (m.args.is_text(1)) write_caption(m);
  return before;
}

// shadow([cColours | -1], [nWinId]): for windows opened from now on. Answers the colours before, or -1.
Value shadow(Method& m) {
  const SwitchedWindow window(m.args[2]);
  WindowList& windows = DvTui_winInit();
  const Value before = windows.shadows ? Value(windows.shadow_color) : Value(kShadowsOff);
  if (m.args.is_text(1)) {
    windows.shadows = !m.args[1].is_empty();
    windows.shadow_color = m.args.text(1).substr(0, kLongestShadowColor);
  } else if (m.args.number_or(1, 0) == kShadowsOff) {
    windows.shadows = false;
  }
  return before;
}

}  // namespace

void add_frame_methods(Class& c) {
  c.method("format", format_window, 6).method("box", box, 3).method("caption", caption, 3).method("shadow", shadow, 2);
}

}  // namespace dv
