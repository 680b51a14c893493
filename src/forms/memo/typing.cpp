// Typing into the text, with word wrap: where a byte needs room or changes how a line may end, the paragraph is
// reflowed with a placeholder at the cursor, and the byte then takes the placeholder's place.
#include "forms/memo/memo_text.h"

namespace dv::memo {
namespace {

constexpr char kBlank = ' ';
constexpr int kGlyphBytes = 2;

}  // namespace

void MemoText::delete_at(Cursor place) {
  const int kind = glyph_pos(place);
  if (kind == 2) --place.col;
  delete_bytes(place, kind != 0 ? kGlyphBytes : 1);
}

// A line that typing has filled ends in a broken word, or, after a blank, softly; a paragraph's end stays one.
Cursor MemoText::past_line_end(Cursor place) {
  if (place.col < width_) return place;
  if (mark(place.row) != kHard) set_mark(place.row, at({place.row, width_ - 1}) != kBlank ? kBroken : kSoft);
  return {place.row + 1, 0};
}

Cursor MemoText::type(Cursor place, char byte, Typing typing) {
  extend_to(place.row);
  bool reflow = typing.insert;
  if (typing.insert && glyph_pos(place) == 2) --place.col;
  if (!typing.insert && typing.wrap && place.col == width_ - 1) {
    const Mark ending = mark(place.row);
    reflow = byte != kBlank ? last_blank(place.row, place.col - 1) > 0 || ending == kHard
                            : ending == kBroken || ending == kGlyphBreak;
  }
  if (reflow) {
    if (!typing.insert) delete_at(place);
    place = reformat(place, Placeholder::one).value_or(place);
  }
  put(place, byte);
  ++place.col;
  return past_line_end(place);
}

Cursor MemoText::type_glyph(Cursor place, std::string_view glyph, Typing typing) {
  extend_to(place.row);
  const bool reflow = typing.insert || place.col >= width_ - 1 ||
                      (typing.wrap && place.col == width_ - 2 && last_blank(place.row, place.col - 1) > 0);
  if (reflow) {
    if (!typing.insert) delete_at(place);
    place = reformat(place, Placeholder::two).value_or(place);
  }
  for (const char byte : glyph) {
    if (place.col >= width_) break;
    put(place, byte);
    ++place.col;
  }
  return past_line_end(place);
}

}  // namespace dv::memo
