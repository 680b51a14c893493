// Applying a PICTURE: the value's own text, then the template, then the function letters in their written order.
#include "builtins/picture/picture.h"

#include <bitset>

#include "builtins/picture/number_functions.h"
#include "builtins/picture/template_walk.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t npos = std::string::npos;

bool allows_function(Value value, char key) {
  if (is_one_of(key, "\1\2!AEFKST_~")) return true;
  return is_one_of(key, value.is_text() ? "PR" : value.is_numeric() ? "()BCXZ" : value.is_date() ? "DZ" : "");
}

// Under @_ and @~ a number is formatted through the rest of its template.
bool is_decoration(char c) { return !is_one_of(ascii_upper(c), "!9.,#X"); }

// Spreads such a number over the whole template where a literal would otherwise cover one of its digits: a blank
// under each literal, and the number's characters in order under the rest.
void make_room_for_literals(std::string& text, std::string_view pattern) {
  while (!pattern.empty() && is_decoration(pattern.back())) pattern.remove_suffix(1);
  if (std::ranges::none_of(pattern, [](char c) { return is_decoration(c) && !is_one_of(c, "$*"); })) return;
  std::string spread;
  size_t next = 0;
  for (const char c : pattern) {
    if (!is_decoration(c) && next == text.size()) break;
    spread += is_decoration(c) ? ' ' : text[next++];
  }
  text = spread + text.substr(next);
}

class Formatter {
 public:
  Formatter(Value value, ParsedPicture picture, std::string default_text, std::string default_pattern)
      : value_(value), picture_(std::move(picture)), text_(std::move(default_text)), pattern_(picture_.pattern) {
    if (pattern_.empty() && !plain()) pattern_ = std::move(default_pattern);
  }

  PicturedText run() {
    if (value_.is_text()) prepare_text();
    if (value_.is_numeric()) prepare_number();
    walk_template(value_, picture_, pattern_, text_);
    apply_functions();
    if (value_.is_date()) remake_date();
    if (value_.is_numeric() && mode_ == FormatMode::get_buffer) prepare_number_for_editing();
    if (options().flags & kPictureBlanksUnderscore) std::ranges::replace(text_, '_', ' ');
    if (options().flags & kPictureBlanksTilde) std::ranges::replace(text_, '~', ' ');
    if (value_.is_text()) limit_text_to_template();

    if (plain()) {
      finish_plain();
      return {.result = PictureResult::applied, .text = text_, .options = {.scroll_width = options().scroll_width}};
    }
    pattern_.resize(text_.size(), 'X');
    return {PictureResult::applied, text_, picture_.functions, pattern_, options()};
  }

 private:
  bool plain() const { return mode_ == FormatMode::plain; }
  bool negative() const { return value_.number_or(0) < 0; }
  char point() const { return picture_.options.european ? ',' : '.'; }
  PictureOptions& options() { return picture_.options; }

  void prepare_text() {
    options().scroll_width = std::min<int>(options().scroll_width, text_.size());
    fit_template(pattern_, text_.size(), options().flags & kPictureInsertsLiterals);
  }

  void prepare_number() {
    const int width = std::min<int>(options().scroll_width, pattern_.size());  // the mask never outgrows the text
    if (options().flags & (kPictureBlanksUnderscore | kPictureBlanksTilde)) {
      std::string reduced = pattern_;
      std::erase_if(reduced, is_decoration);
      overflowed_ = dvi_say_default(value_, reduced, text_, width) == SayResult::overflow;
      make_room_for_literals(text_, pattern_);
    } else {
      overflowed_ = dvi_say_default(value_, pattern_, text_, width) == SayResult::overflow;
    }
    if (options().european) exchange_point_and_comma(text_);
  }

  // Stops at the first letter that does not suit the value. A letter written again takes effect only once.
  void apply_functions() {
    std::bitset<UINT8_MAX + 1> applied;
    for (char& written : picture_.functions) {
      const char key = vgsNatUpper(written);
      if (is_one_of(key, kWidthCharacters)) continue;
      if (!allows_function(value_, key)) {
        if (key == 'R') options().flags = 0;
        written = kMaskFixed;
        vgs_rte(Err::developer_warning,
                format("PICTURE: unknown/not allowed @..%c.. funct symbol, not considered", key));
        return;
      }
      if (applied.test(static_cast<unsigned char>(key))) continue;
      applied.set(static_cast<unsigned char>(key));
      apply_function(key);
      if (value_.is_numeric() && plain()) apply_sign_function(key);
    }
  }

  void apply_function(char key) {
    if (key == '!' && (value_.is_text() || value_.is_logical())) text_ = national_upper(text_);
    if (key == 'S' && (plain() || (mode_ == FormatMode::get_display && !gui_mode()))) cut_text(options().scroll_width);
    if (key == 'Z' && value_.is_numeric() && !overflowed_) blank_zeros(text_, point(), plain());
    if (key == 'Z') blanks_zeros_ = true;
  }

  void apply_sign_function(char key) {
    if (key == 'B') {
      close_gap_after_sign();
      justify_left(text_);
    }
    if (key == 'C') mark_credit(text_);
    if (key == 'X' && negative()) mark_debit(text_);
    if (is_one_of(key, "()") && negative()) parenthesise(text_, key == '(' ? Opening::at_edge : Opening::at_digits);
  }

  void cut_text(size_t length) { text_.resize(std::min(text_.size(), length)); }

  void remake_date() {
    dvi_say_date(value_, pattern_, text_);
    if (options().european) exchange_day_and_month();
    if (!blanks_zeros_ || !plain()) return;
    const bool is_empty = text_.find_first_of("123456789") == npos;
    std::fill_n(text_.begin(), is_empty ? text_.size() : text_.find_first_not_of("0 "), ' ');
  }

  void exchange_day_and_month() {
    const size_t day = pattern_.find({kMaskDay, kMaskDay}), month = pattern_.find({kMaskMonth, kMaskMonth});
    if (day == npos || month == npos) return;
    for (std::string* s : {&text_, &pattern_})
      std::swap_ranges(s->begin() + day, s->begin() + day + 2, s->begin() + month);
  }

  // Every separator is shown, and the sign stands at the left.
  void prepare_number_for_editing() {
    size_t minus = npos;
    for (size_t i = 0; i < std::min(text_.size(), pattern_.size()); ++i) {
      if (pattern_[i] == '.') text_[i] = point();
      if (pattern_[i] == ',') text_[i] = options().european ? '.' : ',';
      if (minus == npos && text_[i] == '-' && !is_mask_code(pattern_[i])) minus = i;
    }
    if (minus == npos || !negative()) return;
    text_[minus] = ' ';
    text_[text_.find_first_of(" 0")] = '-';
  }

  // An edit buffer keeps the whole text, and scrolls.
  void limit_text_to_template() {
    const int length = picture_.pattern.size();
    if (length == 0 || length >= std::ssize(text_)) return;
    if (mode_ != FormatMode::get_buffer) return cut_text(length);
    int& width = options().scroll_width;
    if (width == 0 || width > length) width = length;
  }

  // It opens where a separator was dropped.
  void close_gap_after_sign() {
    const size_t gap = text_.find("- ");
    if (negative() && !pattern_.empty() && gap != npos) std::swap(text_[gap], text_[gap + 1]);
  }

  void finish_plain() {
    if (picture_.trim) vgs_alltrim(text_);
    close_gap_after_sign();
    if (picture_.fill) std::fill_n(text_.begin(), text_.size() - left_trimmed(text_).size(), '*');
  }

  const FormatMode mode_ = sgflag;
  const Value value_;
  ParsedPicture picture_;
  std::string text_;
  std::string pattern_;  // the working template, which ends as the edit mask
  bool blanks_zeros_ = false;
  bool overflowed_ = false;  // the text has no digits, and yet is no zero
};

PicturedText apply_picture(Value value, std::string_view picture, bool warn) {
  std::string pattern, text;
  if (dvi_say_default(value, pattern, text) == SayResult::no_text_form) return {.result = PictureResult::no_text_form};
  if (picture.empty() || text.empty()) return {.text = text};
  auto parsed = syntax_picture(picture, value.type(), warn);
  if (!parsed) return {.text = text};
  return Formatter(value, std::move(*parsed), std::move(text), std::move(pattern)).run();
}

}  // namespace

PicturedText dvi_picture(Value value, std::string_view picture, bool warn) {
  const Held own(value);  // a warning runs arbitrary code, which may change the caller's variable
  DV_TRACE(kTracePicture, "dvi_picture() type=%c picture='%s' sgflag=%d\n", letter(own.type()),
           std::string(picture).c_str(), static_cast<int>(sgflag));
  PicturedText out = apply_picture(own, trimmed(until_nul(picture)), warn);
  DV_TRACE(kTracePicture, "dvi_picture() text='%s' functions='%s' mask='%s' S=%d E=%d R=%d P=%d Z=%d ret=%d\n",
           out.options.password ? "***" : out.text.c_str(), out.functions.c_str(), out.mask.c_str(),
           out.options.scroll_width, out.options.european, out.options.flags, out.options.password,
           is_one_of('Z', upper_case(out.functions)), static_cast<int>(out.result));
  return out;
}

std::string transformed(Value value, std::string_view picture) {
  const ScopedValue mode(sgflag, FormatMode::plain);
  const bool has_picture = !vgs_isblank(picture);
  const PicturedText out = dvi_picture(value, has_picture ? picture : "");
  if (out.result == PictureResult::no_text_form) {
    vgs_rte(Err::developer_warning,
            has_picture ? "Transform(): wrong PICTURE, ignored" : "Transform(): wrong input data, output is empty");
  }
  return std::string(until_nul(out.text));
}

// TRANSFORM(x, [cPicture])
DV_PURE_BUILTIN(transform) {
  if (args.count() > 0) return transformed(args[0], args.text_or(1, ""));
  vgs_rte(Err::missing_argument, "in TRANSFORM()");
  return vgs_empty_str;
}

}  // namespace dv
