// File names with "*", "?" and sets such as "[a-c]". Only the last element of a path is a pattern. "*.*" matches every
// name, with or without a point.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/regex.h"
#include "platform/result.h"

namespace dv {

enum class LetterCase { exact, ignored };

inline bool has_wildcard(std::string_view name) { return name.find_first_of("*?[") != std::string_view::npos; }

std::string vgs_wild2regex(std::string_view wildcard);

struct Wildcard {
  std::optional<Regex> regex;
  LetterCase letter_case = LetterCase::exact;
};

// A wildcard that does not compile raises 318, a second time with `error_text`, and matches nothing.
Wildcard vgs_regcompWild(std::string_view wildcard, std::string_view error_text,
                         LetterCase letter_case = LetterCase::exact);
bool vgs_regexecWild(Wildcard& wildcard, std::string_view name);

// The entries that match the last element of a translated path, or all when that is empty: names without their
// directory, sorted, folders and "." and ".." among them. Fails when the directory cannot be listed.
platform::Result<std::vector<std::string>> vgs_opendirWild(std::string_view path,
                                                           LetterCase letter_case = LetterCase::exact);

// What a command that removes, renames or copies by wildcard acts on: the paths of the matching entries, but no folder,
// and no hidden file unless the pattern starts with a point too.
std::vector<std::string> matching_files(std::string_view path, LetterCase letter_case = LetterCase::exact);

}  // namespace dv
