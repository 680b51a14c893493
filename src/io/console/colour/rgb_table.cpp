#include "io/console/colour/rgb_table.h"

#include "core/runtime.h"
#include "io/base/std_io.h"
#include "io/console/colour/color_string.h"

namespace dv {
namespace {

enum Part : int { kForeground = 1, kBackground = 2 };
constexpr Part kParts[] = {kForeground, kBackground};

Value deep_copy(Value value) { return cpy_var_deep(cre_tmpvar(), value); }

bool is_pair_list_table(Value table) {
  if (is_rgb_pair(table)) return false;
  for (Value entry : table.elements()) {
    if (!entry.is_array() && !entry.is_object()) return false;
  }
  return table.size() > 0;
}

// Writes colours over a table, which is a triplet, a pair or a pair list. Whatever has no place there is left out.
class TableWriter {
 public:
  TableWriter(Value table, int count) : table_(table), count_(count), is_list_(is_pair_list_table(table)) {}

  void write(Value color) {
    if (color.is_text()) {
      write_items(color_parts(color.text(), EmptyPart::nil));
    } else if (color.is_object()) {
      write_object(1, color);
    } else if (is_triplet(color)) {
      write_part(1, kForeground, color);
    } else if (color.size() >= 2 && holds_only(color[1], &Value::is_numeric)) {
      write_pair(1, color);
    } else if (is_rgb_pair_list(color)) {
      for (int i = 1; i <= color.size(); ++i) write_listed_pair(i, color[i]);
    } else if (holds_only(color, &Value::is_object)) {
      for (int i = 1; i <= color.size(); ++i) write_object(i, snapshot(color[i]));
    }
    if (count_ > 0) cut_to(count_);
  }

 private:
  Value target(int entry, Part part) const {
    if (is_list_) return element_or_nil(element_or_nil(table_, entry), part);
    if (entry != 1) return {};
    if (is_rgb_pair(table_)) return element_or_nil(table_, part);
    return part == kForeground && holds_only(table_, &Value::is_numeric) ? table_ : Value();
  }

  void cut_to(int entries) {
    if (is_list_ && table_.size() > entries) table_.resize(entries);
  }

  void write_part(int entry, Part part, Value components) {
    const Value triplet = target(entry, part);
    for (int k = 1; k <= std::min({kTripletSize, triplet.size(), components.size()}); ++k) {
      triplet[k] = clamped_component(components[k]);
    }
  }

  void write_pair(int entry, Value pair) {
    for (Part part : kParts) {
      const Value components = element_or_nil(pair, part);
      if (holds_only(components, &Value::is_numeric)) write_part(entry, part, components);
    }
  }

  void write_listed_pair(int entry, Value pair) {
    if (holds_only(pair, &Value::is_array)) write_pair(entry, pair);
  }

  void write_object(int entry, Value object) {
    if (object.is_a(kColorPairClass)) {
      write_part(entry, kForeground, send(get(object, "foreground"), "rgb"));
      write_part(entry, kBackground, send(get(object, "background"), "rgb"));
    } else if (object.is_a(kColorClass)) {
      write_part(entry, kForeground, send(object, "rgb"));
    }
  }

  void write_items(Value items) {
    while (is_list_ && table_.size() < items.size()) table_.append(deep_copy(table_[1]));
    for (int i = 1; i <= (is_list_ ? items.size() : std::min(items.size(), 1)); ++i) {
      for (Part part : kParts) write_name(i, part, items[i][part]);
    }
    if (count_ < 0 && items.size() > 0) cut_to(items.size());
  }

  void write_name(int entry, Part part, Value name) {
    if (name.is_text()) {
      const auto from_hex = rgb_of_hex(name.text());
      write_part(entry, part, make_triplet(from_hex ? from_hex : rgb_of_name(name.text())));
    } else if (name.is_nil() && count_ == kOnlyGivenParts) {
      for (Var component : target(entry, part).elements()) component = kNoRgb.red;
    }
  }

  const Value table_;
  const int count_;
  const bool is_list_;
};

// Unlike rgb_of_triplet, it leaves a -1 alone.
Rgb read_part(Value triplet) {
  return is_triplet(triplet) ? Rgb{triplet[1].integer(), triplet[2].integer(), triplet[3].integer()} : kNoRgb;
}

RgbPair first_pair_of(Value color, int count) {
  const TemporaryScope scope;
  if (color.is_numeric()) return {.foreground = Rgb::unpacked(color.integer())};
  Value defaults = call("setcolordef");
  if (defaults.size() == 0) defaults = array_of(make_triplet(kNoRgb), make_triplet(kNoRgb));  // as in basic mode
  const Value table = color_to_rgb(color, defaults, count);
  const Value pair = is_rgb_pair(table) ? table : element_or_nil(table, 1);
  return {read_part(element_or_nil(pair, kForeground)), read_part(element_or_nil(pair, kBackground))};
}

// Besides what COLOR2RGB takes, an entry takes the six components of both its parts.
Value as_entry_color(Value color) {
  if (color.is_numeric()) return make_triplet(Rgb::unpacked(color.integer()));
  if (color.size() < 2 * kTripletSize || !is_triplet(color)) return color;
  return array_of(array_of(color[1], color[2], color[3]), array_of(color[4], color[5], color[6]));
}

Value exchange_entry(Value table, int number, Value foreground, Value background) {
  if (number < 0 || number >= std::min(table.size(), stdio::kColorPairs)) return make_array();
  const Value entry = table[number + 1];
  const Value old = deep_copy(entry);
  if (!foreground.is_array() || !background.is_array()) return old;
  if (const auto rgb = rgb_of_triplet(foreground)) entry[kForeground] = make_triplet(rgb);
  if (const auto rgb = rgb_of_triplet(background)) entry[kBackground] = make_triplet(rgb);
  return old;
}

}  // namespace

Value color_to_rgb(Value color, Value defaults, int count) {
  if (color.is_numeric()) return make_triplet(Rgb::unpacked(color.integer()));
  TemporaryScope scope;
  const Value table = deep_copy(element_or_nil(defaults, 1).is_array() ? defaults : call("setcolordef"));
  TableWriter(table, count).write(snapshot(color));
  return scope.keep(table);
}

RgbPair vgsColorSpec2Rgb(Value color) {
  const std::string_view colors = color.text_or("");
  return first_pair_of(color.is_text() ? Value(colors.substr(0, colors.find(','))) : color, kOnlyGivenParts);
}

RgbPair first_rgb_pair(Value color) { return first_pair_of(color, 0); }

Value exchange_colors(Value table, Value first, Value second, Value entry_number) {
  if (entry_number.is_numeric()) return exchange_entry(table, entry_number.integer(), first, second);
  const Value old = deep_copy(table);
  for (int i = 1; i <= std::min({first.size(), table.size(), stdio::kColorPairs}); ++i) {
    const Value entry = color_to_rgb(as_entry_color(first[i]), table[i]);
    table[i] = entry;
  }
  return old;
}

// COLOR2RGB(xColor, [aDefaults], [nCount])
DV_BUILTIN(color2rgb) { return color_to_rgb(args[0], args[1], args.integer_or(2, 0)); }

// _COLORCOMP(xColor, xOther): whether their first pairs are the same.
DV_BUILTIN(_colorcomp) { return first_rgb_pair(args[0]) == first_rgb_pair(args[1]); }

// _SETCOLOR4(aTable, [xFirst], [xSecond], [nEntry])
DV_BUILTIN(_setcolor4) { return exchange_colors(snapshot(args[0]), snapshot(args[1]), args[2], args[3]); }

}  // namespace dv
