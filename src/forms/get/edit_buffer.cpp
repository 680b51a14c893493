#include "forms/get/edit_buffer.h"

#include "builtins/picture/say.h"
#include "core/global_settings.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

bool is_date_digit(char code) { return code >= kMaskDay && code <= kMaskYear; }

bool is_cleared(char code, Type type) {
  if (type == Type::date) return is_date_digit(code);
  return is_numeric(type) ? is_one_of(code, "#9") : dvi_g_iseditable(code);
}

}  // namespace

bool dvi_g_iseditable(char code) {
  return static_cast<unsigned char>(code) > kMaskDateLiteral && !is_one_of(code, ",.");
}

bool dvi_g_isword(char c) {
  const char upper = static_cast<char>(vgsNatUpper(c));
  return is_ascii_digit(upper) || is_ascii_upper(upper) || upper == '_';
}

EditBuffer::EditBuffer(std::string buffer, std::string edit_mask, Type edited)
    : text(std::move(buffer)), mask(std::move(edit_mask)), type(edited) {
  mask.resize(text.size(), 'X');
}

int EditBuffer::editable_from(int pos) const {
  while (pos < size() && !editable(pos)) ++pos;
  return std::min(pos, size());
}

int EditBuffer::editable_before(int pos) const {
  while (--pos >= 0 && !editable(pos)) continue;
  return std::max(pos, -1);
}

int EditBuffer::end_of_date_part(int pos) const {
  while (holds(pos) && is_date_digit(mask[pos])) ++pos;
  return pos;
}

std::string EditBuffer::gather(int from, int to) const {
  std::string characters;
  for (int pos = from; pos < to; ++pos) {
    if (editable(pos)) characters += text[pos];
  }
  return characters;
}

void EditBuffer::scatter(int from, std::string_view characters) {
  for (const char c : characters) {
    from = editable_from(from);
    text.at(from++) = c;
  }
}

bool dvi_g_glyphbyte(int code, GlyphByte kind) {
  if (code <= 0 || code > UINT8_MAX) return false;
  return kind == GlyphByte::lead ? lead_bytes[code] : kind == GlyphByte::trail && trail_bytes[code];
}

GlyphByte dvi_g_inglyph(std::string_view text, int pos) {
  GlyphByte found = GlyphByte::none;
  if (!flags.multibyte || pos < 0 || pos >= std::ssize(text)) return found;
  for (const unsigned char byte : text.substr(0, pos + 1)) {
    const GlyphByte expected = found == GlyphByte::lead ? GlyphByte::trail : GlyphByte::lead;
    found = dvi_g_glyphbyte(byte, expected) ? expected : GlyphByte::none;
  }
  return found;
}

int glyph_start(std::string_view text, int pos) { return dvi_g_inglyph(text, pos) == GlyphByte::trail ? pos - 1 : pos; }

// _ISGLYPHVALID(nCode, nKind): whether a byte can be the first (1) or the second (2) of a glyph.
DV_BUILTIN(_isglyphva) {
  return args.is_numeric(0) && args.is_numeric(1) &&
         dvi_g_glyphbyte(args.integer(0), static_cast<GlyphByte>(args.integer(1)));
}

bool dvi_g_shift_left(EditBuffer& buffer, int from, int to, int last) {
  const std::string characters = buffer.gather(from, last + 1);
  const size_t removed = std::min(buffer.gather(from, to).size(), characters.size());
  buffer.scatter(from, characters.substr(removed) + std::string(removed, ' '));
  return removed > 0;
}

bool dvi_g_shift_right(EditBuffer& buffer, int left, int pos, int end) {
  const std::string moved = buffer.gather(left, pos + 1);
  const size_t distance = buffer.gather(pos + 1, end + 1).size();
  if (moved.empty() || distance == 0) return false;
  buffer.scatter(left, std::string(distance, ' ') + moved);
  return true;
}

bool dvi_get_make_room(EditBuffer& buffer, int pos, int end) {
  if (pos >= end || !buffer.editable(pos)) return false;
  buffer.scatter(pos, ' ' + buffer.gather(pos, buffer.editable_before(end)));
  return true;
}

bool dvi_get_ins_num(EditBuffer& buffer, int& pos) {
  const int last = buffer.editable_before(pos);
  const std::string before = buffer.gather(0, last);
  const std::string padding = before.substr(0, before.find_first_not_of(" +-0"));
  if (padding.find_first_not_of('-') == std::string::npos) return false;

  std::string number = before.substr(padding.size()) + buffer.text[last] + '0';
  if (is_one_of('-', padding)) number.insert(0, 1, '-');
  buffer.scatter(0, std::string(before.size() + 1 - number.size(), ' ') + number);
  pos = last;
  return true;
}

bool dvi_g_delete(EditBuffer& buffer, int pos, int decimal_position, Deletion how) {
  if (is_text(buffer.type)) return dvi_g_dele_char(buffer, pos, pos + 1);
  int end = pos + 1;
  if (buffer.type == Type::date && how == Deletion::forward) end = buffer.end_of_date_part(pos);
  if (is_numeric(buffer.type)) end = pos < decimal_position - 1 ? decimal_position - 1 : buffer.size();
  return dvi_g_shift_left(buffer, pos, pos + 1, end - 1);
}

bool dvi_g_dele_char(EditBuffer& buffer, int from, int to) {
  if (to == from + 1) {
    if (dvi_g_inglyph(buffer.text, from) == GlyphByte::lead) ++to;
    from = glyph_start(buffer.text, from);
  }
  return dvi_g_shift_left(buffer, from, to, buffer.size() - 1);
}

void dvi_g_clear_from(EditBuffer& buffer, int pos) {
  if (is_text(buffer.type)) pos = glyph_start(buffer.text, pos);
  for (; buffer.holds(pos); ++pos) {
    if (is_cleared(buffer.mask[pos], buffer.type)) buffer.text[pos] = ' ';
  }
}

}  // namespace dv
