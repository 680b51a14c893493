#include "io/console/colour/color_string.h"

#include "core/language/language.h"
#include "core/object/receiver.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/console/colour/rgb_table.h"

namespace dv {
namespace {

constexpr std::string_view kUntouchedColors = "W/N,N/W,N/N,N/N,N/W";
constexpr std::string_view kKeepOldPart = "-";

// Answers what precedes the separator, and leaves what follows it.
std::string_view take_until(std::string_view& rest, char separator) {
  const std::string_view taken = rest.substr(0, rest.find(separator));
  rest.remove_prefix(std::min(taken.size() + 1, rest.size()));
  return taken;
}

// An application without a window of its own, as in the basic mode, has no background to give.
bool has_background(Value app) {
  return app.is_a("Applic") && find_member(app, "colorbackg", MemberKind::access, false);
}

Value part_value(std::string_view written, Value if_empty) {
  if (written.find('?') != std::string_view::npos && has_background(application()))
    return get(application(), "colorbackg");
  return vgs_isblank(written) ? if_empty : Value(trimmed(written));
}

// What is no text raises the operator's error.
std::string part_text(Value part) { return std::string((Value("") + part).text_or("")); }

template <class Items, class Text>
std::string joined(const Items& items, Text text_of) {
  std::string result;
  const char* separator = "";
  for (const auto& item : items) result += std::exchange(separator, ",") + std::invoke(text_of, item);
  return result;
}

std::string joined(std::span<const ColorItem> items) { return joined(items, &ColorItem::text); }

std::vector<ColorItem> current_items() { return color_items(call("setcolor").text_or("")); }

std::string object_name(Value color) {
  return triplet_name(array_of(get(color, "red"), get(color, "green"), get(color, "blue")));
}

std::string listed_item_text(Value item) {
  const Value first = item.is_array() ? element_or_nil(item, 1) : item;
  if (item.size() < 2) return std::string(first.text_or(""));
  if (first.is_text()) return ColorItem{first.string(), part_text(item[2])}.text();
  return first.size() == kTripletSize ? ColorItem{triplet_name(first), triplet_name(item[2])}.text() : "";
}

bool is_invisible(const ColorItem& item) { return national_upper(item.foreground) == national_upper(item.background); }

bool are_untouched(const std::vector<ColorItem>& items) {
  return (joined(items) + ',').starts_with(std::string(kUntouchedColors) + ',');
}

// Items that are missing or could not be read give way to the first one.
std::string selected_items(std::vector<ColorItem> items, std::span<const int> numbers) {
  const ColorItem standard = items.empty() || is_invisible(items.front()) ? ColorItem() : items.front();
  return joined(numbers, [&](int number) {
    if (number < 1) return vgs_rte(Err::out_of_range, format("color item %d does not exist", number)), std::string();
    const bool usable = number <= std::ssize(items) && !is_invisible(items[number - 1]);
    return (usable ? items[number - 1] : standard).text();
  });
}

Value item_texts(std::span<const ColorItem> items) {
  const Value texts = make_array();
  for (const ColorItem& item : items) texts.append(item.text());
  return texts;
}

}  // namespace

Value color_parts(std::string_view colors, EmptyPart empty) {
  const std::string own(colors);  // asking the application runs arbitrary code
  const ColorItem defaults;
  const Value pairs = make_array();
  for (std::string_view rest = own; !vgs_isblank(rest);) {
    const TemporaryScope step;
    std::string_view item = take_until(rest, ',');
    const Value foreground = part_value(take_until(item, '/'), empty == EmptyPart::nil ? Value() : defaults.foreground);
    const Value background = part_value(item, empty == EmptyPart::nil ? Value() : defaults.background);
    if (pairs.append(array_of(foreground, background)).is_error()) break;
  }
  return pairs;
}

std::vector<ColorItem> color_items(std::string_view colors) {
  const TemporaryScope scope;
  std::vector<ColorItem> items;
  for (Value pair : color_parts(colors).elements()) items.push_back({part_text(pair[1]), part_text(pair[2])});
  return items;
}

std::string merged_colors(std::string_view old_colors, std::string_view new_colors) {
  const std::string own_old(old_colors);
  const auto changes = color_items(new_colors);
  auto items = color_items(own_old);
  items.resize(std::max(items.size(), changes.size()));
  for (size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].foreground != kKeepOldPart) items[i].foreground = changes[i].foreground;
    if (changes[i].background != kKeepOldPart) items[i].background = changes[i].background;
  }
  return joined(items);
}

std::string color_string_of(Value color) {
  if (color.is_a(kColorPairClass)) {
    return ColorItem{object_name(get(color, "foreground")), object_name(get(color, "background"))}.text();
  }
  if (color.is_a(kColorClass)) return object_name(color);
  return color.is_text() ? color.string() : joined(snapshot(color).elements(), listed_item_text);
}

std::string control_colors(Value color, std::span<const int> numbers, std::string_view defaults) {
  const std::string own_defaults(defaults);
  if (auto items = color_items(color.text_or("")); !items.empty()) return selected_items(std::move(items), numbers);
  auto current = current_items();
  if (!(color.is_nil() || color.is_empty()) || !are_untouched(current))
    return selected_items(std::move(current), numbers);

  auto items = color_items(own_defaults);
  const auto has_item = [&](int number) { return number <= std::ssize(items); };
  if (items.size() >= numbers.size() && std::ranges::all_of(numbers, has_item)) return own_defaults;
  items.resize(numbers.size());
  return joined(items);
}

// COLOR2ARR(cColors, [lEmptyIsNil], [lAsLetters]): an array of {foreground, background}.
DV_BUILTIN(color2arr) {
  const bool as_letters = args.logical_or(2, false);
  const Value pairs =
      color_parts(args.text_or(0, ""), args.logical_or(1, false) ? EmptyPart::nil : EmptyPart::has_default);
  if (!as_letters) return pairs;
  for (Value pair : pairs.elements()) {
    for (Var part : pair.elements()) part = triplet_name(make_triplet(first_rgb_pair(part).foreground));
  }
  return pairs;
}

// COLOR2STRA(cColors): an array of "foreground/background".
DV_BUILTIN(color2stra) { return item_texts(color_items(args.text_or(0, ""))); }

// COLORPAIR([cColors | aItems], nPair): one item, counted from 0, by default of SETCOLOR(); "" beyond the last.
DV_PROCEDURE(colorpair) {
  const Value colors = frame.param(0);
  const int64_t position = int64_t{frame.param(1, Type::number).integer_or(0)} + 1;
  const Value items =
      colors.size() > 0 ? colors : item_texts(colors.is_text() ? color_items(colors.text()) : current_items());
  return position > items.size() ? Value(vgs_empty_str) : items[position];
}

// COLORREPLA(cOldColors, cNewColors)
DV_BUILTIN(colorrepla) { return merged_colors(args.text_or(0, ""), args.text_or(1, "")); }

// _ARR2COLOR(xColor)
DV_BUILTIN(_arr2color) { return color_string_of(args[0]); }

// _COLOR2SPE(xColor, aItemNumbers, cDefaultColors)
DV_BUILTIN(_color2spe) {
  std::vector<int> numbers;
  for (Value number : args[1].elements()) numbers.push_back(number.integer());
  return control_colors(args[0], numbers, args.text_or(2, ""));
}

}  // namespace dv
