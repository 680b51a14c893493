#include "terminal/screen/colour_item.h"

#include <algorithm>
#include <optional>

#include "core/runtime.h"
#include "core/text/text.h"
#include "io/console/colour/palette.h"

namespace dv {
namespace {

// By colour number. The first of each row is canonical; the last is the bright one.
constexpr std::string_view kNames[kCellColours][4] = {
    {"N", "N", "0", "8"},  {"B", "B", "1", "9"},    {"G", "G", "2", "10"},   {"BG", "GB", "3", "11"},
    {"R", "R", "4", "12"}, {"RB", "BR", "5", "13"}, {"GR", "RG", "6", "14"}, {"W", "W", "7", "15"}};

// In canonical order.
constexpr struct {
  char letter;
  Cell bit;
} kModifiers[] = {{'+', kCellBold},      {'-', kCellLeftLine}, {'*', kCellBlink},
                  {'U', kCellUnderline}, {'I', kCellReverse},  {'X', kCellInvisible}};

// The foreground or the background of an item.
struct Half {
  std::string written;  // for a complaint
  std::string name;
  Cell modifiers = 0;
};

Half split_modifiers(std::string text) {
  if (const std::size_t hash = text.find('#'); hash != text.npos) text = vgsRgb2ColorLetter(text.substr(hash));
  Half half{.written = std::string(trimmed(text))};
  for (const auto& [letter, bit] : kModifiers) {
    const std::size_t position = text.find(letter);
    if (position == text.npos) continue;
    text[position] = ' ';
    half.modifiers |= bit;
  }
  half.name = trimmed(text);
  return half;
}

std::optional<int> colour_named(std::string_view name) {
  for (int colour = 0; colour < kCellColours; ++colour) {
    if (std::ranges::count(kNames[colour], name) > 0) return colour;
  }
  return std::nullopt;
}

int named_colour(const Half& half, int fallback, const char* role, const std::string& item) {
  if (half.name.empty()) return fallback;
  if (const std::optional<int> colour = colour_named(half.name)) return *colour;
  vgs_rte(Err::illegal_color, format("%s color specification '%s' in '%s' ", role, half.written.c_str(), item.c_str()));
  return fallback;
}

void read_background(const std::string& text, std::size_t slash, ColourItem& item) {
  const Half half = split_modifiers(text.substr(slash + 1));
  item.modifiers |= half.modifiers;
  if (half.modifiers & kCellReverse) item.background = kCellWhite;
  const bool mixed = half.name.size() >= 3 && half.name.find_first_not_of("RGB") >= 3;
  item.background = mixed ? kCellWhite : named_colour(half, item.background, "background", text);
}

void read_foreground(const std::string& text, std::size_t slash, ColourItem& item) {
  const Half half = split_modifiers(text.substr(0, slash));
  item.modifiers |= half.modifiers;
  if (half.modifiers & kCellReverse) {
    if (slash == text.npos) item.background = kCellWhite;
    item.foreground = item.background == kCellBlack ? kCellWhite : kCellBlack;
  }
  item.foreground = named_colour(half, item.foreground, "foreground", text);
  if (half.name == std::end(kNames[item.foreground])[-1]) item.modifiers |= kCellBold;
}

}  // namespace

void DvTui_analyse(std::string_view text, ColourItem& item, bool in_colour) {
  const std::string upper = upper_case(right_trimmed(text));
  if (upper.empty()) return;
  ColourItem read;
  const std::size_t slash = upper.find('/');
  if (slash != upper.npos) read_background(upper, slash, read);
  read_foreground(upper, slash, read);
  read.attribute = colour_bits(read.foreground, read.background);
  if (read.modifiers & kCellInvisible) read.foreground = read.background;
  // In colour, the pair has done the inverting already.
  if (in_colour) {
    read.modifiers &= ~kCellReverse;
  } else if (read.foreground == kCellBlack && read.background == kCellWhite) {
    read.modifiers |= kCellReverse;
  }
  item = read;
}

std::string DvTui_color_string(const ColourItem& item) {
  std::string text;
  for (const auto& [letter, bit] : kModifiers) {
    if (item.modifiers & bit) text += letter;
  }
  if (!(item.modifiers & (kCellUnderline | kCellReverse | kCellInvisible))) text += kNames[item.foreground][0];
  return text.append("/").append(kNames[item.background][0]);
}

}  // namespace dv
