// Splitting a PICTURE into function letters and template.
#include "builtins/picture/picture.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr std::string_view kFunctionLetters = "\1\2!()ABCDEFKRSTXZ_~";
constexpr std::string_view kTemplateLetters = "ABNX9#LY!$*.";
constexpr size_t kMaxWidthCharacters = 20;

class FunctionParser {
 public:
  // `picture` is trimmed and lacks its "@".
  FunctionParser(std::string_view picture, Type type, bool warn)
      : rest_(picture), type_(type), warn_(warn), has_blank_(is_one_of(' ', picture)) {}

  std::optional<ParsedPicture> parse() {
    if (rest_.starts_with(' ')) {
      vgs_rte(Err::developer_warning,
              "PICTURE: first char after @ is blank,;should be function character. No picture used.");
      return std::nullopt;
    }
    while (!rest_.empty() && rest_.front() != ' ') {
      const char key = vgsNatUpper(rest_.front());
      if (is_one_of(key, kFunctionLetters) || (key == 'P' && is_text(type_))) {
        take_function(key);
      } else if (!take_unknown(key)) {
        return std::nullopt;
      }
    }
    parsed_.pattern += left_trimmed(rest_);
    if (wants_width_ && parsed_.options.scroll_width == 0) {
      report("PICTURE: @Sn function without lenght <n>. No picture used.");
      return std::nullopt;
    }
    return parsed_;
  }

 private:
  void report(std::string_view text) const {
    if (warn_) vgs_rte(Err::developer_warning, text);
  }

  std::string_view take(size_t count) { return std::exchange(rest_, rest_.substr(count)).substr(0, count); }

  void take_function(char key) {
    parsed_.functions += take(1);
    PictureOptions& options = parsed_.options;
    switch (key) {
      case 'R': options.flags |= kPictureInsertsLiterals; break;
      case '_': options.flags |= kPictureBlanksUnderscore; break;
      case '~': options.flags |= kPictureBlanksTilde; break;
      case 'E': options.european = is_numeric(type_) || type_ == Type::date; break;
      case 'P': options.password = true; break;
      case 'F': parsed_.fill = is_numeric(type_); break;
      case 'T': parsed_.trim = true; break;
      case 'S': take_width(); break;
      default: break;
    }
  }

  void take_width() {
    wants_width_ = true;
    rest_ = left_trimmed(rest_);
    // The number is read from its first 20 characters and held to the longest text. The rest of a longer run is
    // part of the width too, so that none of it is taken for the template.
    const std::string_view width = take(std::min(rest_.find_first_not_of(kWidthCharacters), rest_.size()));
    parsed_.functions += width;
    if (const double columns = vgs_atod(width.substr(0, kMaxWidthCharacters)); columns >= 1) {
      parsed_.options.scroll_width = static_cast<int>(std::min<double>(columns, kMaxText));
    }
  }

  // False when the letter costs the whole PICTURE.
  bool take_unknown(char key) {
    if (sgflag == FormatMode::get_display) report(format("Unknown PICTURE @function key '%c';Picure ignored.", key));
    if (gui_mode()) return false;
    if (!has_blank_ && is_one_of(key, kTemplateLetters)) {
      take_adjoining_template(key);
      return true;
    }
    if (has_blank_) {
      report(
          format("PICTURE @function character '%c' not allowed;for data type %c. Not considered", key, letter(type_)));
    }
    take(1);
    parsed_.functions += kMaskFixed;
    return true;
  }

  // As in "@Z999". Template letters that are function letters too cannot begin one.
  void take_adjoining_template(char first) {
    parsed_.pattern = take(rest_.size());
    const bool suits = is_one_of(first, "$*.") ? is_numeric(type_) : first != 'L' || type_ == Type::logical;
    if (suits) return;
    parsed_.pattern.front() = kMaskFixed;
    report(
        format("PICTURE @function: character %c not allowed for data type %c. Not considered", first, letter(type_)));
  }

  std::string_view rest_;
  const Type type_;
  const bool warn_;
  const bool has_blank_;
  bool wants_width_ = false;
  ParsedPicture parsed_;
};

}  // namespace

std::optional<ParsedPicture> syntax_picture(std::string_view picture, Type type, bool warn) {
  const std::string work(trimmed(picture));  // a warning runs arbitrary code, which no view survives
  DV_TRACE(kTracePicture, "syntax_picture() type=%c picture='%s'\n", letter(type), work.c_str());
  const auto parsed = work.starts_with('@') ? FunctionParser(std::string_view(work).substr(1), type, warn).parse()
                                            : ParsedPicture{.pattern = work};
  DV_TRACE(kTracePicture, "syntax_picture() functions='%s' template='%s' ret=%d\n",
           parsed ? parsed->functions.c_str() : "", parsed ? parsed->pattern.c_str() : "", parsed ? 0 : -1);
  return parsed;
}

}  // namespace dv
