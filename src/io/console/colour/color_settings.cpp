// The current colours. They live in the standard i/o object; these built-ins prepare what is sent to it.
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/console/colour/palette.h"

namespace dv {
namespace {

// The items of a colour string.
enum ColorRole : int { kStandard = 0, kEnhanced = 1, kUnselected = 4 };

constexpr size_t kLongestItem = 20;
constexpr std::string_view kDelimiters = "\"'[]";
constexpr char kDefaultGetColor[] = "N/W";

bool is_colorless() { return vgsRuntimeStatus._GlobAppInit == kBasicMode; }

Value prepared(Value color) {
  if (color.is_numeric()) {
    const std::string text = vgsAttr2Color(std::min<int64_t>(std::abs(int64_t{color.integer()}), INT32_MAX));
    return text.empty() ? color : Value(text);
  }
  if (!color.is_text()) return color;
  std::string text = color.is_empty() ? "" : color.string();
  std::erase_if(text, [](char c) { return kDelimiters.find(c) != std::string_view::npos; });
  return text;
}

std::string item_of(std::string_view colors, ColorRole role, std::string_view if_empty) {
  std::string item;
  int index = 0;
  for (char c : colors) {
    if (c == ',') {
      ++index;
    } else if (index == role && c != ' ' && item.size() < kLongestItem) {
      item += ascii_upper(c);
    }
  }
  return item.empty() ? std::string(if_empty) : item;
}

// Without the focus, then with it.
std::string get_colors(std::string_view colors) {
  const std::string focused = item_of(colors, flags.intensity ? kEnhanced : kStandard, kDefaultGetColor);
  return (flags.intensity ? item_of(colors, kUnselected, focused) : focused) + ',' + focused;
}

}  // namespace

// SETCOLOR([cColors | nAttribute], [xSecond]): answers the colours as they were.
DV_BUILTIN(setcolor) {
  if (is_colorless()) return args[1].is_array() ? make_array() : Value(vgs_empty_str);
  if (args.count() == 0) return send(std_io(), "setcolor");
  if (args.count() == 1) return send(std_io(), "setcolor", prepared(args[0]));
  return send(std_io(), "setcolor", prepared(args[0]), Reference{args[1]});
}

// COLORSELECT([nItem]): writes with that item of the colour string, counted from 0.
DV_BUILTIN(colorselect) { return send_with(std_io(), "colorselect", args.first(1)); }

// _STANDARD()
DV_BUILTIN(_standard) { return is_colorless() ? Value(false) : send(std_io(), "colorselect"); }

// _ENHANCED()
DV_BUILTIN(_enhanced) { return is_colorless() ? Value(false) : send(std_io(), "colorselect", kEnhanced); }

// _UNSELECTE()
DV_BUILTIN(_unselecte) { return send(std_io(), "colorselect", kUnselected); }

// SETCOLORDEF([aPairs]): the table of default colours.
DV_BUILTIN(setcolordef) { return send_with(std_io(), "setcolordef", args.first(1)); }

// SETCOLORRGB([aPairs]): the table of current colours.
DV_BUILTIN(setcolorrgb) { return send_with(std_io(), "setcolorrgb", args.first(1)); }

// SETCOL2GET([cColors]): the two colours of a GET under that colour string, or under the current one.
DV_BUILTIN(setcol2get) {
  const Value current = call("setcolor");
  Value colors = current;
  if (args.is_text(0) && !args[0].is_empty()) {
    call("setcolor", args[0]);
    colors = call("setcolor");
  }
  call("setcolor", current);
  return get_colors(colors.text_or(""));
}

}  // namespace dv
