// The text that a Get edits, and the mask that says what each position takes. Characters move between editable
// positions only, so literals stay in place. Positions count from 0, and one outside the buffer is not editable.
#pragma once

#include <string>
#include <string_view>

#include "core/value/record.h"

namespace dv {

bool dvi_g_iseditable(char code);
bool dvi_g_isword(char c);

struct EditBuffer {
  // A program may assign a text of any length, so the mask is fitted to it.
  EditBuffer(std::string buffer, std::string edit_mask, Type edited);

  int size() const { return static_cast<int>(text.size()); }
  bool holds(int pos) const { return pos >= 0 && pos < size(); }
  bool editable(int pos) const { return holds(pos) && dvi_g_iseditable(mask[pos]); }
  bool in_word(int pos) const { return holds(pos) && dvi_g_isword(text[pos]); }

  int editable_from(int pos) const;    // size() when there is none
  int editable_before(int pos) const;  // -1 when there is none
  int end_of_date_part(int pos) const;

  // The characters in the editable positions from `from` to before `to`; and as many put back there.
  std::string gather(int from, int to) const;
  void scatter(int from, std::string_view characters);

  std::string text;
  std::string mask;  // as long as the text
  Type type;
};

// ---- Double-byte glyphs ----

enum class GlyphByte { none = 0, lead = 1, trail = 2 };

bool dvi_g_glyphbyte(int code, GlyphByte kind);
GlyphByte dvi_g_inglyph(std::string_view text, int pos);  // `none` everywhere unless SET MULTIBYTE is on
int glyph_start(std::string_view text, int pos);

// ---- Moving characters. Each answers whether it did anything. ----

// Removes the characters from `from` to before `to`; those through `last` close up.
bool dvi_g_shift_left(EditBuffer& buffer, int from, int to, int last);
// Moves the characters from `left` through `pos` so that they end at `end`.
bool dvi_g_shift_right(EditBuffer& buffer, int left, int pos, int end);
// Opens `pos`; the character before `end` is lost.
bool dvi_get_make_room(EditBuffer& buffer, int pos, int end);
// Opens a place before `pos` by pushing a number's digits left, and makes `pos` that place.
bool dvi_get_ins_num(EditBuffer& buffer, int& pos);

enum class Deletion { forward, backspace };
bool dvi_g_delete(EditBuffer& buffer, int pos, int decimal_position, Deletion how);
bool dvi_g_dele_char(EditBuffer& buffer, int from, int to);
void dvi_g_clear_from(EditBuffer& buffer, int pos);

}  // namespace dv
