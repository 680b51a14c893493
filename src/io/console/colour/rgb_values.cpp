#include "io/console/colour/rgb_values.h"

#include "core/runtime.h"

namespace dv {
namespace {

constexpr int kComponentValues = kMaxComponent + 1;

// The packed number of the triplet that begins at `first`. A component that is a text raises the operator's error.
Value packed(Value components, int first) {
  const auto component = [&](int offset) { return clamped_component(components[first + offset]); };
  return (component(0) + kComponentValues * (component(1) + kComponentValues * component(2))).integer_or(0);
}

Value packed_one_or_two(Value components, bool two) {
  return two ? array_of(packed(components, 1), packed(components, 1 + kTripletSize)) : packed(components, 1);
}

Value rgb_to_number(Args args, int passed) {
  const Value first = args[0];
  if (first.is_array()) {
    return first.size() < kTripletSize ? Value(0) : packed_one_or_two(first, first.size() >= 2 * kTripletSize);
  }
  if (first.is_numeric()) {
    const Value components = make_array();
    for (int i = 0; i < 2 * kTripletSize; ++i) components.append(args.number_or(i, 0));
    return packed_one_or_two(components, passed > kTripletSize);
  }
  const std::string name = first_color_name(first.text_or(""));
  return make_triplet(name.starts_with('#') ? rgb_of_hex(name) : rgb_of_name(name));
}

// A triplet, or its three components.
Value triplet_argument(Args args) { return args.is_numeric(0) ? array_of(args[0], args[1], args[2]) : args[0]; }

// The components keep what MINMAX makes of them, fractions included.
Value clamped_triplet(Value triplet) {
  if (triplet.size() < kTripletSize) return {};
  const Value clamped = make_array();
  for (int k = 1; k <= kTripletSize; ++k) {
    if (!clamped.append(clamped_component(triplet[k])).is_numeric()) return {};
  }
  return clamped;
}

}  // namespace

Value make_triplet(std::optional<Rgb> rgb) { return rgb ? array_of(rgb->red, rgb->green, rgb->blue) : Value(); }

std::optional<Rgb> rgb_of_triplet(Value triplet) {
  if (triplet.size() < kTripletSize) return std::nullopt;
  const Value red = clamped_component(triplet[1]), green = clamped_component(triplet[2]),
              blue = clamped_component(triplet[3]);
  if (!red.is_numeric() || !green.is_numeric() || !blue.is_numeric()) return std::nullopt;
  return Rgb{red.integer(), green.integer(), blue.integer()};
}

std::string triplet_name(Value triplet) {
  const auto rgb = rgb_of_triplet(triplet);
  return rgb ? color_name_of(*rgb) : "";
}

Value clamped_component(Value component) { return call("minmax", 0, component, kMaxComponent); }

Value element_or_nil(Value array, int position) {
  return position >= 1 && position <= array.size() ? Value(array[position]) : Value();
}

bool holds_only(Value array, bool (Value::*test)() const) {
  for (Value element : array.elements()) {
    if (!(element.*test)()) return false;
  }
  return array.size() > 0;
}

bool is_rgb_pair(Value value) {
  return holds_only(value, &Value::is_array) && holds_only(value[1], &Value::is_numeric);
}

bool is_rgb_pair_list(Value value) { return holds_only(value, &Value::is_array) && is_rgb_pair(value[1]); }

// _RGBTRIP2A(cHex): the triplet of "#RRGGBB", or NIL.
DV_BUILTIN(_rgbtrip2a) { return make_triplet(rgb_of_hex(args.text_or(0, ""))); }

// _COLOR2RGB(cName): the triplet of a colour name, or NIL.
DV_BUILTIN(_color2rgb) { return make_triplet(rgb_of_name(args.text_or(0, ""))); }

// RGB2NUM(aComponents | nRed, ... | cName): three components give a packed number, more give two; a name its triplet.
DV_BUILTIN(rgb2num) { return rgb_to_number(args, args.count()); }

// RGB(...): the same, as if six arguments were always passed.
DV_BUILTIN(rgb) { return rgb_to_number(args, 2 * kTripletSize); }

// RGBARR(aTriplet | nRed, nGreen, nBlue): a clamped triplet, or NIL.
DV_BUILTIN(rgbarr) {
  if (!args[0].is_array() && args.count() < kTripletSize) return vgs_nil;
  return clamped_triplet(triplet_argument(args));
}

// RGB2COLORS(aTriplet | nRed, [nGreen], [nBlue]): the colour's name, or "".
DV_BUILTIN(rgb2colors) { return triplet_name(triplet_argument(args)); }

}  // namespace dv
