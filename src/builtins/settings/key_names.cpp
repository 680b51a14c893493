#include "builtins/settings/key_names.h"

#include <algorithm>

#include "core/file/open.h"
#include "core/runtime.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kLongestName = 25;
constexpr int kHighestCharacterKey = 254;
constexpr int kCodeDigits = 10;
constexpr std::string_view kSpaces = " \t";

std::vector<KeyName> table;  // empty until it is first needed

// Each line holds a code and its name. A line that starts with "*" is a comment, and so is whatever follows a "#".
std::vector<KeyName> parse_key_names(std::string_view contents) {
  std::vector<KeyName> names;
  for (std::string_view line : split_lines(contents)) {
    line = trimmed(line.substr(0, line.find('#')), kSpaces);
    const int32_t code = vgs_atoin(line, kCodeDigits);
    const size_t gap = line.find_first_of(kSpaces);
    if (code == 0 || gap == std::string_view::npos) continue;
    std::string name(left_trimmed(line.substr(gap), kSpaces).substr(0, kLongestName));
    std::ranges::replace(name, '\t', ' ');
    names.push_back({code, std::move(name)});
  }
  return names;
}

bool read_key_names(std::string_view file_name) {
  const auto file = open_fil(file_name);
  if (!file) return false;
  table = parse_key_names(file->read_to_end().value_or(""));
  if (!table.empty()) return true;
  table = default_key_names();
  vgs_rte(Err::developer_warning, "no valid items found, setting inkey2str() defaults");
  return false;
}

}  // namespace

std::string vgsInkeyName(int32_t code) {
  const auto entry = std::ranges::find(table, code, &KeyName::code);
  return entry == table.end() ? "" : entry->name;
}

// INKEY2STR(nKey): the name of the key, else its character, else "".
DV_BUILTIN(inkey2str) {
  const int32_t code = args.integer_or(0, 0);
  if (code == 0) return vgs_empty_str;
  if (table.empty()) table = default_key_names();
  const std::string name = vgsInkeyName(code);
  return name.empty() && code > 0 && code <= kHighestCharacterKey ? std::string(1, static_cast<char>(code)) : name;
}

// INKEY2READ(cFile): replaces the key names by those of the file, and answers whether it had any.
DV_BUILTIN(inkey2read) { return !args.text_or(0, "").empty() && read_key_names(args.text(0)); }

// _INKEY2DEF(): for maintainers; prints the statements that build the table of "inkey2str.def".
DV_BUILTIN(_inkey2def) {
  if (!read_key_names("inkey2str.def")) return {};
  trace("   tableSize = %zu;\n", table.size());
  trace("   table = (tableItem**) Mmalloc(tableSize * sizeof(tableItem*), vgs_errmsg(49), ERRTYP_FTL, RP_ALWAYS);\n");
  trace("   if (!table) { tableSize = 0; return -1; }\n");
  for (size_t i = 0; i < table.size(); ++i) {
    trace("   inkey2setItem(%zu, %4d, \"%s\");\n", i, table[i].code, table[i].name.c_str());
  }
  return {};
}

}  // namespace dv
