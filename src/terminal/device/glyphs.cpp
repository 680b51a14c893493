#include "terminal/device/glyphs.h"

#include <string_view>

namespace dv {
namespace {

constexpr std::u32string_view kGlyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(kGlyphs.size() == 256);

// Below this the glyphs stand for control codes, which typing such a character must not produce.
constexpr std::size_t kFirstTypedByte = 0x20;

// The VT100 line-drawing set has single lines only; they stand in for double and mixed ones.
struct LineDrawing {
  std::u32string_view glyphs;
  char letter;
};

constexpr LineDrawing kLineDrawing[] = {
    {U"─═", 'q'},   {U"│║", 'x'},   {U"┌╔╒╓", 'l'}, {U"┐╗╕╖", 'k'}, {U"└╚╘╙", 'm'}, {U"┘╝╛╜", 'j'},   {U"├╠╞╟", 't'},
    {U"┤╣╡╢", 'u'}, {U"┬╦╤╥", 'w'}, {U"┴╩╧╨", 'v'}, {U"┼╬╪╫", 'n'}, {U"░▒▓", 'a'},  {U"█▄▌▐▀■", '0'}, {U"♦", '`'},
    {U"°", 'f'},    {U"±", 'g'},    {U"≤", 'y'},    {U"≥", 'z'},    {U"π", '{'},    {U"£", '}'},      {U"•∙·", '~'},
    {U"→►", '+'},   {U"←◄", ','},   {U"↑▲", '-'},   {U"↓▼", '.'},
};

}  // namespace

char32_t glyph_of(unsigned char byte) { return kGlyphs[byte]; }

std::optional<unsigned char> byte_of_glyph(char32_t glyph) {
  const std::size_t position = kGlyphs.find(glyph, kFirstTypedByte);
  if (position == kGlyphs.npos) return std::nullopt;
  return static_cast<unsigned char>(position);
}

std::optional<char> line_drawing_letter(unsigned char byte) {
  for (const LineDrawing& entry : kLineDrawing) {
    if (entry.glyphs.find(glyph_of(byte)) != entry.glyphs.npos) return entry.letter;
  }
  return std::nullopt;
}

}  // namespace dv
