#include "core/language/language.h"

#include <optional>
#include <utility>

#include "core/language/tables.h"

namespace dv {
namespace {

constexpr int kNoLanguage = -1;

constinit std::array<std::optional<Language>, kMaxLanguages> languages;
int current_index = kNoLanguage;

void map_bytes(char* buffer, size_t length, const ByteTable& map) {
  for (size_t i = 0; buffer && i < length; ++i) {
    buffer[i] = static_cast<char>(map[static_cast<unsigned char>(buffer[i])]);
  }
}

std::string mapped(std::string_view text, const ByteTable& map) {
  std::string result(text);
  map_bytes(result.data(), result.size(), map);
  return result;
}

}  // namespace

const Language* language_in_use = nullptr;

void vgs_initNational() {
  current_index = kNoLanguage;
  language_in_use = nullptr;
  languages.fill(std::nullopt);
}

void install_language(int index, Language language) { languages.at(index) = std::move(language); }

const Language* loaded_language(int index) { return languages.at(index) ? &*languages[index] : nullptr; }

bool select_language(int index) {
  if (index != kNoLanguage && !languages.at(index)) return false;
  current_index = index;
  language_in_use = index == kNoLanguage ? nullptr : &*languages[index];
  return true;
}

const Language& language_in_force() {
  const Language* language = current_language();
  return language ? *language : plain_language();
}

int vgsCurrentLanguage() { return current_index; }
const ByteTable& vgsCurrentSortTable() { return language_in_force().weights; }

std::string_view yes_letters() { return language_in_force().logical_keys[0]; }
std::string_view no_letters() { return language_in_force().logical_keys[1]; }

int vgsNatUpper(int code) { return language_in_force().upper[static_cast<unsigned char>(code)]; }
int vgsNatLower(int code) { return language_in_force().lower[static_cast<unsigned char>(code)]; }

void vgsNatUpperBuf(char* buffer, size_t length) { map_bytes(buffer, length, language_in_force().upper); }
void vgsNatLowerBuf(char* buffer, size_t length) { map_bytes(buffer, length, language_in_force().lower); }

std::string national_upper(std::string_view text) { return mapped(text, language_in_force().upper); }
std::string national_lower(std::string_view text) { return mapped(text, language_in_force().lower); }

bool has_char_class(int code, CharClass wanted) {
  return (language_in_force().classes[static_cast<unsigned char>(code)] & wanted) != 0;
}

}  // namespace dv
