// Typed characters: what the mask makes of them, and how they find a place in the buffer.
#include "builtins/picture/say.h"
#include "core/language/language.h"
#include "forms/get/engine.h"

namespace dv {
namespace {

using namespace get_ivar;

constexpr char kRefused = '\0';
constexpr std::string_view kNumberCharacters = "0123456789+-., ";
constexpr std::string_view kSignedDigits = "0123456789+-";
constexpr std::string_view kDateCharacters = "0123456789 ";
constexpr size_t kYesOrNoLetter = 2;  // its place among the letters for true, and among those for false

char upper(char c) { return static_cast<char>(vgsNatUpper(c)); }
char taken_if(bool accepted, char c) { return accepted ? c : kRefused; }

char yes_or_no(char c) {
  for (const std::string_view letters : {yes_letters(), no_letters()}) {
    if (is_one_of(upper(c), letters)) return letters.size() > kYesOrNoLetter ? letters[kYesOrNoLetter] : upper(c);
  }
  return kRefused;
}

char for_text(char c, char code) {
  switch (code) {
    case 'X': return c;
    case '!': return upper(c);
    case 'Y': return yes_or_no(c);
    case 'A': return taken_if(vgsNatIsAlpha(c), c);
    case 'B': return taken_if(vgsNatIsAlpha(c) || c == ' ', c);
    case 'N': return taken_if(vgsNatIsAlpha(c) || vgsNatIsDigit(c), c);
    case '#': return taken_if(is_one_of(c, kNumberCharacters), c);
    case '9': return taken_if(is_one_of(c, kSignedDigits), c);
    default: return kRefused;
  }
}

char for_number(char c, char code) {
  if (code == 'N') return taken_if(vgsNatIsDigit(c), c);
  return is_one_of(code, "!#9") ? for_text(c, code == '!' ? '#' : code) : kRefused;
}

char for_logical(char c, char code) {
  return code == 'Y' ? yes_or_no(c) : taken_if(is_one_of(code, "!LX") && is_one_of(upper(c), "TF"), upper(c));
}

char for_type(char c, char code, Type type) {
  if (is_text(type)) return for_text(c, code);
  if (is_numeric(type)) return for_number(c, code);
  if (type == Type::logical) return for_logical(c, code);
  return taken_if(type == Type::date && code >= kMaskDay && code <= kMaskYear && is_one_of(c, kDateCharacters), c);
}

class Typist {
 public:
  Typist(Get self, bool inserting)
      : self_(self), inserting_(inserting), buffer_(self.buffer()), pos_(glyph_start(buffer_.text, self.position())) {}

  Typed type(std::string_view characters) {
    for (size_t i = 0; i < characters.size() && buffer_.holds(pos_); ++i) {
      const char c = dvi_g_convert_char(characters[i], buffer_.mask[pos_], self_);
      if (c == kRefused) continue;
      if (self_.is(kClear)) dvi_g_clear_from(buffer_, 0);
      self_[kClear] = false;
      enter(c);
      if (inserting_ && begins_glyph(c) && i + 1 < characters.size() && buffer_.holds(pos_)) enter(characters[++i]);
    }
    drop_half_glyph();
    self_.keep(buffer_);
    dvi_g_recheck_date(self_);
    return {taken_, std::min(pos_, buffer_.size() - 1), !buffer_.holds(pos_)};
  }

 private:
  bool begins_glyph(char c) const { return is_text(buffer_.type) && dvi_g_inglyph({&c, 1}, 0) == GlyphByte::lead; }

  void enter(char c) {
    if (c == '-' && is_numeric(buffer_.type)) self_[kMinus] = true;
    if (inserting_) {
      open_place();
      self_[kChanged] = true;
    }
    if (buffer_.editable(pos_)) {
      if (std::exchange(buffer_.text[pos_], c) != c || is_one_of(c, " 0")) self_[kChanged] = true;
    }
    pos_ = buffer_.editable_from(pos_ + 1);
    ++taken_;
  }

  // In a date or a number a blank is a place already.
  void open_place() {
    if (is_text(buffer_.type)) dvi_get_make_room(buffer_, pos_, buffer_.size());
    if (buffer_.text[pos_] == ' ') return;
    if (buffer_.type == Type::date) dvi_get_make_room(buffer_, pos_, buffer_.end_of_date_part(pos_));
    if (is_numeric(buffer_.type)) open_place_in_number();
  }

  void open_place_in_number() {
    const int point = self_.count_of(kDecimalPosition) - 1;
    const int whole_end = buffer_.holds(point) ? point : buffer_.size();
    if (pos_ < whole_end && dvi_get_ins_num(buffer_, pos_)) return;
    dvi_get_make_room(buffer_, pos_, pos_ < whole_end ? whole_end : buffer_.size());
  }

  // The second byte of the last glyph may have been pushed out.
  void drop_half_glyph() {
    const int last = buffer_.size() - 1;
    if (!is_text(buffer_.type) || last < 1 || dvi_g_inglyph(buffer_.text, last) != GlyphByte::lead) return;
    dvi_g_dele_char(buffer_, last, last + 1);
  }

  const Get self_;
  const bool inserting_;
  EditBuffer buffer_;
  int pos_;
  int taken_ = 0;
};

}  // namespace

char dvi_g_convert_char(char c, char code, Get self) {
  const Type type = self.edited_type();
  const std::string functions = self.text_of(kFunctions);
  const char converted = for_type(c, upper(code), type);
  if (is_text(type) && is_one_of('A', functions) && !vgsNatIsAlpha(converted)) return kRefused;
  return is_one_of('!', functions) ? upper(converted) : converted;
}

Typed dvi_get_insert(Get self, std::string_view characters) { return Typist(self, true).type(characters); }

Typed dvi_get_overstrike(Get self, std::string_view characters) { return Typist(self, false).type(characters); }

}  // namespace dv
