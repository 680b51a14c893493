#include "core/file/wildcard.h"

#include "core/error/raise.h"
#include "core/text/text.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

std::string comparable(std::string_view text, LetterCase letter_case) {
  return letter_case == LetterCase::ignored ? upper_case(text) : std::string(text);
}

}  // namespace

std::string vgs_wild2regex(std::string_view wildcard) {
  constexpr std::string_view kTakenLiterally = "$()+.^{}|";
  std::string regex = "^";
  for (const char c : wildcard == "*.*" ? "*" : wildcard) {
    if (kTakenLiterally.find(c) != std::string_view::npos) regex += '\\';
    if (c == '*') regex += '.';
    regex += c == '?' ? '.' : c;
  }
  if (!regex.ends_with('*')) regex += '$';
  return regex;
}

Wildcard vgs_regcompWild(std::string_view wildcard, std::string_view error_text, LetterCase letter_case) {
  Wildcard compiled{regcomp(vgs_wild2regex(comparable(wildcard, letter_case))), letter_case};
  if (!compiled.regex) vgs_rte(Err::illegal_skeleton, error_text);
  return compiled;
}

bool vgs_regexecWild(Wildcard& wildcard, std::string_view name) {
  return wildcard.regex && regexec(*wildcard.regex, comparable(name, wildcard.letter_case));
}

platform::Result<std::vector<std::string>> vgs_opendirWild(std::string_view path, LetterCase letter_case) {
  const platform::PathParts parts = platform::split_path(path);
  auto names = platform::list_folder(parts.folder.empty() ? "." : std::string(parts.folder));
  if (!names || parts.name.empty()) return names;
  Wildcard wildcard = vgs_regcompWild(parts.name, "in DIR", letter_case);
  std::erase_if(*names, [&](const std::string& name) { return !vgs_regexecWild(wildcard, name); });
  return names;
}

std::vector<std::string> matching_files(std::string_view path, LetterCase letter_case) {
  const std::string pattern(path);
  const platform::PathParts parts = platform::split_path(pattern);
  std::vector<std::string> files;
  if (parts.name.empty()) return files;
  for (const std::string& name : vgs_opendirWild(pattern, letter_case).value_or({})) {
    if (name.starts_with('.') && !parts.name.starts_with('.')) continue;
    std::string file = platform::join_path(parts.folder, name);
    if (!platform::is_folder(file)) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace dv
