#include "terminal/controls/drawing.h"

#include "core/settings.h"
#include "io/console/colour/color_string.h"
#include "io/console/device.h"

namespace dv::controls {
namespace {

constexpr char kHotKeyMarker = '&';
constexpr int kSavedMessageSize = 5;  // what _MESSAGE() answers is an array of so many elements

}  // namespace

void write_at(CellPos place, std::string_view text, Value colour) {
  const TemporaryScope temporaries;
  dvi_devout(place.row, place.col, text, colour, kUnitNone);
}

std::string colour_item(Value colours, int number) {
  const std::vector<ColorItem> items = color_items(colours.text_or(""));
  if (items.empty()) return "";
  return items[number >= 1 && number <= static_cast<int>(items.size()) ? number - 1 : 0].text();
}

void draw_caption(CellPos place, std::string_view caption, bool enabled, Value colours, const CaptionColours& items) {
  const size_t marker = caption.find(kHotKeyMarker);
  std::string text(caption);
  if (marker != caption.npos) text.erase(marker, 1);
  write_at(place, text, make_text(colour_item(colours, enabled ? items.text : items.disabled)));
  if (!enabled || marker == caption.npos || marker >= text.size()) return;
  write_at({place.row, place.col + static_cast<int>(marker)}, text.substr(marker, 1),
           make_text(colour_item(colours, items.hot_key)));
}

void draw_mark(CellPos place, std::string_view style, std::string_view mark, Value colour) {
  constexpr size_t kOpening = 0, kClosing = 3;
  if (style.size() > kOpening) write_at(place, style.substr(kOpening, 1), colour);
  if (style.size() > kClosing) write_at({place.row, place.col + 2}, style.substr(kClosing, 1), colour);
  write_at({place.row, place.col + 1}, mark, colour);
  dvi_setcursor(place.row, place.col + 1, kUnitNone);
}

Value show_message(Value message) { return call("_message", message); }

void restore_message(Var saved) {
  if (saved.size() < kSavedMessageSize) return;
  call("_message", saved);
  saved = make_array();
}

}  // namespace dv::controls
