#include "core/language/language_file.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

#include "core/language/tables.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kTextPoolSize = 512;
constexpr std::string_view kSpaces = " \t";
constexpr std::string_view kClassLetters = "ADXCSIPGUL";  // in the order of the CharClass bits

bool is_quoted(std::string_view word) { return word.size() >= 2 && (word[0] == '\'' || word[0] == '"'); }

// The character after a quote belongs to the word even when it is a blank.
std::string_view take_word(std::string_view& line) {
  line = left_trimmed(line, kSpaces);
  const std::string_view word = line.substr(0, line.find_first_of(kSpaces, is_quoted(line) ? 2 : 0));
  line.remove_prefix(word.size());
  return word;
}

uint32_t classes_of(std::string_view letters) {
  uint32_t classes = 0;
  for (char letter : letters) {
    if (const size_t bit = kClassLetters.find(letter); bit != std::string_view::npos) classes |= 1U << bit;
  }
  return classes;
}

Language blank_language() {
  Language language = default_language();
  language.weights = language.upper = language.lower = {};
  language.classes = {};
  return language;
}

class Parser {
 public:
  explicit Parser(Language base) : language_(std::move(base)) {}

  ParsedLanguage parse(std::string_view description) {
    const bool accepted = std::ranges::all_of(split_lines(description), [this](auto line) { return take_line(line); });
    if (!accepted) return {std::nullopt, complaints_};
    compute_descending(language_, alphabet_);
    return {language_, complaints_};
  }

 private:
  struct Section {
    std::string_view name;
    std::string_view contents;     // for the complaint about too many
    std::span<std::string> texts;  // those still to be read
  };

  bool complain(const std::string& text) {
    complaints_.push_back("LOADLANG(): " + text);
    return false;
  }

  bool complain_of_surplus() { return complain("too many " + std::string(section_->contents) + " defined"); }

  bool take_line(std::string_view line) {
    std::string_view rest = line;
    const std::string_view first = take_word(rest);
    if (first.empty() || line.starts_with('#')) return true;
    if (first == "!!") return open_section(take_word(rest));
    if (!section_) return complain("section should be declared before data");
    return section_->name == "ALPHABET" ? take_character_line(line) : take_text(line);
  }

  bool open_section(std::string_view name) {
    const auto section = std::ranges::find(sections_, name, &Section::name);
    if (section == sections_.end()) return complain("invalid section name '" + std::string(name) + "'");
    section_ = &*section;
    return true;
  }

  unsigned char take_character(std::string_view& line) {
    const std::string word(take_word(line));
    if (is_quoted(word)) return word[1];
    if (is_ascii_digit(word[0])) {
      if (const auto code = std::strtoul(word.c_str(), nullptr, 0); code <= UINT8_MAX) return code;
    }
    complain("does not describe a character '" + word + "'");
    return 0;
  }

  bool take_character_line(std::string_view line) {
    if (alphabet_.size() == language_.weights.size()) return complain_of_surplus();
    const unsigned char code = take_character(line);
    language_.weights[code] = alphabet_.size();
    language_.upper[code] = take_character(line);
    language_.lower[code] = take_character(line);
    language_.classes[code] = classes_of(take_word(line));
    alphabet_.push_back(code);
    return true;
  }

  bool take_text(std::string_view line) {
    if (section_->texts.empty()) return complain_of_surplus();
    text_bytes_ += line.size() + 1;
    if (text_bytes_ > kTextPoolSize) return complain("description too long (512 bytes max)");
    section_->texts.front() = line;
    section_->texts = section_->texts.subspan(1);
    return true;
  }

  Language language_;
  std::array<Section, 6> sections_ = {{{"ALPHABET", "characters names", {}},
                                       {"DAYNAMES", "day names", language_.day_names},
                                       {"MONTHNAMES", "month names", language_.month_names},
                                       {"SCOREBOARD", "scoreboard messages", language_.scoreboard},
                                       {"DIR", "dir messages", language_.directory},
                                       {"LOGICAL", "logical keycodes", language_.logical_keys}}};
  Section* section_ = nullptr;
  std::vector<unsigned char> alphabet_;
  size_t text_bytes_ = 0;
  std::vector<std::string> complaints_;
};

}  // namespace

ParsedLanguage parse_language(std::string_view description, const Language* base) {
  return Parser(base ? *base : blank_language()).parse(description);
}

}  // namespace dv
