// Colours as xBase values. A triplet is {red, green, blue}, a pair {foreground triplet, background triplet}, and a
// pair list has one pair for each item of a colour string.
#pragma once

#include <optional>

#include "core/author/value.h"
#include "io/console/colour/palette.h"

namespace dv {

inline constexpr int kTripletSize = 3;

// NIL for no colour.
Value make_triplet(std::optional<Rgb> rgb);

// RGBARR: of the first three elements, clamped. Nothing unless they come out as numbers.
std::optional<Rgb> rgb_of_triplet(Value triplet);

// RGB2COLORS: `color_name_of` the triplet, or "" for what is none.
std::string triplet_name(Value triplet);

// MINMAX(0, component, 255): a text, date or logical stays as it is, and anything else that is no number is 0.
Value clamped_component(Value component);

// For looking into values of unknown shape: NIL where there is no such element.
Value element_or_nil(Value array, int position);

// Whether an array has elements, and only ones that pass the test: `holds_only(a, &Value::is_numeric)`.
bool holds_only(Value array, bool (Value::*test)() const);

inline bool is_triplet(Value value) { return value.size() >= kTripletSize && holds_only(value, &Value::is_numeric); }

// By their first elements.
bool is_rgb_pair(Value value);
bool is_rgb_pair_list(Value value);

}  // namespace dv
