// Colour values of every form, as RGB tables.
#pragma once

#include "io/console/colour/rgb_values.h"

namespace dv {

inline constexpr Rgb kNoRgb{-1, -1, -1};

// As a count: as many entries as the colour string has items, with kNoRgb for the parts that it leaves empty.
inline constexpr int kOnlyGivenParts = -2;

// COLOR2RGB: a copy of `defaults`, a pair or pair list, or else of SETCOLORDEF(), with the colour written over it.
// The colour is a colour string, a triplet, pair or pair list, or Color and ColorPair objects; a packed number just
// gives its triplet. A count above 0 limits a list to that many entries, one below 0 to the items of a colour string.
Value color_to_rgb(Value color, Value defaults = {}, int count = 0);

struct RgbPair {
  Rgb foreground = kNoRgb, background = kNoRgb;

  bool operator==(const RgbPair&) const = default;
};

// The first pair of a colour value; kNoRgb for what it leaves empty.
RgbPair vgsColorSpec2Rgb(Value color);

// The first pair of a colour value over the default colours.
RgbPair first_rgb_pair(Value color);

// _SETCOLOR4: changes a standard i/o object's table in place, and answers a copy of what was there. With an entry
// number from 0, `first` and `second` are the entry's triplets; without, `first` lists a colour value for each entry.
Value exchange_colors(Value table, Value first, Value second, Value entry_number);

}  // namespace dv
