#include "terminal/menu/drawing.h"

#include "core/language/language.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "forms/menu/item.h"
#include "forms/menu/menu.h"
#include "io/console/colour/color_string.h"
#include "io/console/device.h"

namespace dv::menu {

void write_at(CellPos place, std::string_view text, std::string_view colours) {
  const TemporaryScope temporaries;
  dvi_devout(place.row, std::max(place.col, 0), text, colours.empty() ? Value() : Value(colours), kUnitNone);
}

std::string fitted(std::string text, int width) {
  text.resize(std::max(width, 0), ' ');
  return text;
}

std::string colours_of(Value menu) {
  if (menu[kColors].is_empty()) menu[kColors] = call("setcolor");
  return menu[kColors].string();
}

std::string colour_item(std::string_view colours, ColourItem item) {
  const std::vector<ColorItem> items = color_items(colours);
  return items.empty() ? "" : items[item <= std::ssize(items) ? item - 1 : 0].text();
}

std::string _SHORTCOLO(std::string colours, int item) {
  const TemporaryScope temporaries;
  if (vgs_isblank(colours)) colours = call("setcolor").string();
  if (item < kEntry) item = kCurrentEntry;
  std::vector<ColorItem> pairs;
  for (const Value pair : call("color2arr", colours, Value(), true).elements()) {
    pairs.push_back({pair[1].string(), pair[2].string()});
  }
  const auto is_legible = [&](int n) {
    return n <= std::ssize(pairs) && pairs[n - 1].foreground != pairs[n - 1].background;
  };
  if (is_legible(item) && pairs[item - 1] != pairs.front()) return pairs[item - 1].text();
  ColorItem colour = is_legible(kEntry) ? pairs.front() : ColorItem{};
  if (std::erase(colour.foreground, '+') == 0) colour.foreground += '+';
  return colour.text();
}

// `shortpos` outlasts the caption that it was found in, so it counts only while there is a hot key.
Caption::Caption(Value item) : text(get(item, "caption").text()) {
  const int position = get(item, "shortkey").is_empty() ? 0 : get(item, "shortpos").integer();
  if (position > 0) {
    hot_key = position - 2;
    text.erase(std::min<size_t>(std::max(hot_key, 0), text.size()), 1);
  }
  const std::string_view visible = left_trimmed(text);
  if (!visible.empty()) initial = vgsNatLower(static_cast<unsigned char>(visible.front()));
}

void write_hot_key(CellPos place, std::string_view text, int hot_key, std::string_view colour) {
  if (hot_key >= 0 && hot_key < length(text)) write_at(place + CellPos{0, hot_key}, text.substr(hot_key, 1), colour);
}

Value DISPLAYMES(Value item, std::string_view colour) {
  const Value message = is_item(item) ? get(item, "message") : Value();
  return message.is_text() || message.is_block() ? call("_message", message, colour) : Value();
}

void UNDISPLAYM(Value handle) { call("_message", handle, Value(), true); }

DV_CLASS(_tMenuItem, _tmenuitemnew) { c.parent("_MenuItem").public_name("menuitem"); }

}  // namespace dv::menu
