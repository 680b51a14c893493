#include "io/console/colour/palette.h"

#include <algorithm>
#include <charconv>

#include "core/error/raise.h"
#include "core/language/language.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t npos = std::string_view::npos;

struct PaletteEntry {
  std::string_view letter;
  Rgb rgb;
};

constexpr PaletteEntry kPalette[] = {
    {"N", {0, 0, 0}},        {"N+", {128, 128, 128}}, {"W-", {192, 192, 192}}, {"W", {220, 220, 220}},
    {"W+", {255, 255, 255}}, {"R+", {255, 0, 0}},     {"G+", {0, 255, 0}},     {"B+", {0, 0, 255}},
    {"BG+", {0, 255, 255}},  {"RB+", {255, 0, 255}},  {"GR+", {255, 255, 0}},  {"R", {128, 0, 0}},
    {"G", {0, 128, 0}},      {"B", {0, 0, 128}},      {"BG", {0, 128, 128}},   {"RB", {128, 0, 128}},
    {"GR", {128, 128, 0}},
};

struct ColorName {
  std::string_view alias, letter, hex;
};

// The colour numbers come last, in their order.
constexpr ColorName kNames[] = {
    {"GB", "BG", "#008080"},
    {"BR", "RB", "#800080"},
    {"RG", "GR", "#808000"},
    {"RGB", "W", "#C0C0C0"},
    {"GB+", "BG+", "#00FFFF"},
    {"BR+", "RB+", "#FF00FF"},
    {"RG+", "GR+", "#FFFF00"},
    {"RGB+", "W+", "#FFFFFF"},
    {"X", "N", ""},
    {"I", "W", ""},
    {"0", "N", "#000000"},
    {"1", "B", "#000080"},
    {"2", "G", "#008000"},
    {"3", "BG", "#008080"},
    {"4", "R", "#800000"},
    {"5", "RB", "#800080"},
    {"6", "GR", "#808000"},
    {"7", "W", "#C0C0C0"},
    {"8", "N+", "#808080"},
    {"9", "B+", "#0000FF"},
    {"10", "G+", "#00FF00"},
    {"11", "BG+", "#00FFFF"},
    {"12", "R+", "#FF0000"},
    {"13", "RB+", "#FF00FF"},
    {"14", "GR+", "#FFFF00"},
    {"15", "W+", "#FFFFFF"},
};

constexpr int kColorNumbers = 16;
constexpr auto kNumbered = std::span(kNames).last<kColorNumbers>();
constexpr size_t kSignificantLength = 10;
constexpr size_t kHexLength = 7;

int row_of(std::string_view name) {
  const auto row = std::ranges::find_if(
      kNames, [&](const ColorName& known) { return name == known.alias || name == known.letter || name == known.hex; });
  return name.empty() || row == std::end(kNames) ? -1 : row - kNames;
}

int number_of(std::string_view letter) {
  const auto row = std::ranges::find(kNumbered, letter, &ColorName::letter);
  return row == kNumbered.end() ? 0 : row - kNumbered.begin();
}

std::string compact_upper(std::string_view colors) {
  std::string compact = national_upper(colors);
  std::erase(compact, ' ');
  return compact;
}

std::string first_word(std::string_view colors) {
  const std::string compact = compact_upper(colors);
  const std::string_view rest = left_trimmed(compact, "/,");
  return std::string(rest.substr(0, rest.find_first_of("/,")));
}

// What follows a modifier that stands first; else what precedes it.
std::string without_modifier(const std::string& name, char modifier) {
  return name.starts_with(modifier) ? name.substr(1) : name.substr(0, name.find(modifier));
}

std::nullopt_t refuse_hex(const char* fault, const std::string& word) {
  vgs_rte(Err::developer_warning, format("wrong %s RGB triplet '%s'", fault, word.c_str()));
  return std::nullopt;
}

}  // namespace

std::string_view vgsNearestColorLetter(int red, int green, int blue) {
  const auto squared = [](int wanted, int offered) {
    const int difference = std::clamp(wanted, 0, kMaxComponent) - offered;
    return difference * difference;
  };
  const auto distance = [&](const PaletteEntry& entry) {
    return squared(red, entry.rgb.red) + squared(green, entry.rgb.green) + squared(blue, entry.rgb.blue);
  };
  return std::ranges::min_element(kPalette, {}, distance)->letter;
}

std::string vgsRgb2HexText(int red, int green, int blue) {
  if (std::min({red, green, blue}) < 0 || std::max({red, green, blue}) > kMaxComponent) return {};
  return format("#%02X%02X%02X", red, green, blue);
}

std::string color_name_of(Rgb rgb) {
  if (gui_mode() && std::ranges::find(kPalette, rgb, &PaletteEntry::rgb) == std::end(kPalette)) {
    return vgsRgb2HexText(rgb.red, rgb.green, rgb.blue);
  }
  return std::string(vgsNearestColorLetter(rgb.red, rgb.green, rgb.blue));
}

std::string first_color_name(std::string_view colors) {
  std::string name = first_word(colors);
  std::erase(name, '*');
  return name.starts_with('+') ? name.substr(1) + '+' : name;
}

std::optional<Rgb> rgb_of_name(std::string_view colors) {
  const std::string name = first_color_name(colors);
  const int row = row_of(name);
  const auto entry = std::ranges::find(kPalette, row < 0 ? name : kNames[row].letter, &PaletteEntry::letter);
  return entry == std::end(kPalette) ? std::nullopt : std::optional(entry->rgb);
}

std::optional<Rgb> rgb_of_hex(std::string_view colors) {
  const std::string word = first_word(colors);
  if (!word.starts_with('#')) return std::nullopt;
  if (word.size() < kHexLength) return refuse_hex("size of", word);
  unsigned number = 0;
  const char* end = word.data() + kHexLength;
  if (std::from_chars(word.data() + 1, end, number, 16).ptr != end) return refuse_hex("hexa digit in", word);
  const Rgb reversed = Rgb::unpacked(number);
  return Rgb{reversed.blue, reversed.green, reversed.red};
}

std::string_view vgsRgb2ColorLetter(std::string_view hex) {
  const auto rgb = rgb_of_hex(hex);
  return rgb ? vgsNearestColorLetter(rgb->red, rgb->green, rgb->blue) : "";
}

int vgsColorNameIndex(std::string_view name) {
  std::string plain(name.substr(0, kSignificantLength));
  while (plain.find('*') != npos) plain = without_modifier(plain, '*');
  const int row = row_of(plain);
  return row >= 0 || plain.find('+') == npos ? row : row_of(without_modifier(plain, '+') + '+');
}

std::string vgsColorSpecLetters(std::string_view colors, bool drop_unknown) {
  const std::string compact = compact_upper(colors);
  std::string letters;
  for (std::string_view rest = compact; !rest.empty();) {
    const bool is_background = letters.ends_with('/');
    const std::string_view name = rest.substr(0, rest.find_first_of(is_background ? "," : ",/"));
    const int row = vgsColorNameIndex(name);
    letters += row >= 0 ? kNames[row].letter : drop_unknown ? "" : name;
    const std::string_view separator = rest.substr(name.size(), 1);
    letters += separator;
    rest.remove_prefix(name.size() + separator.size());
  }
  return letters;
}

std::string vgsAttr2Color(int attribute) {
  if (attribute < 0 || attribute >= kColorNumbers * kColorNumbers) return {};
  return std::string(kNumbered[attribute % kColorNumbers].letter) + '/' +
         std::string(kNumbered[attribute / kColorNumbers].letter);
}

int vgsColor2Attr(std::string_view colors) {
  const std::string item = vgsColorSpecLetters(colors.substr(0, colors.find(',')), true);
  const size_t slash = item.find('/');
  return number_of(item.substr(0, slash)) + (slash == npos ? 0 : kColorNumbers * number_of(item.substr(slash + 1)));
}

}  // namespace dv
