// Loading and selecting national languages.
#include "core/file/open.h"
#include "core/language/language_file.h"
#include "core/language/tables.h"
#include "core/runtime.h"

namespace dv {
namespace {

constexpr TraceBits kTraceLanguageCalls = mask1(0x02000000);
constexpr TraceBits kTraceLanguageLoads = mask3(0x2);
constexpr std::string_view kBuiltInTable = "-";

void trace_call(const char* name, Args args, SourceLine where = SourceLine::here()) {
  DV_TRACE(kTraceLanguageCalls, "%s() %s/%d arguments:%d\n", name, where.file_name(), where.line, args.count());
}

bool refuse(Err number, const std::string& text) {
  vgs_rte(number, text);
  return false;
}

bool load_built_in(int index) {
  install_language(index, default_language());
  DV_TRACE(kTraceLanguageLoads, "dv_set('loadlang',default) - from %s\n", vgsProcStackText());
  return true;
}

bool load_file(int index, const std::string& name) {
  const FoundFile found = open_fil_search(name, {}, {.terminal_file = true, .report = develop_mode()});
  if (!found) return false;
  const auto description = found.file.read_to_end();
  if (!description) return refuse(Err::wrong_file_name, format("LOADLANG(): cannot open '%s'", name.c_str()));

  const ParsedLanguage parsed = parse_language(*description, loaded_language(index));
  for (const std::string& complaint : parsed.complaints) vgs_rte(Err::illegal_value, complaint);
  if (!parsed.language) return false;
  install_language(index, *parsed.language);
  DV_TRACE(kTraceLanguageLoads, "dv_set('loadlang','%s') - from %s\n", name.c_str(), vgsProcStackText());
  return true;
}

}  // namespace

// SETLANG([nLang]): selects a loaded language, or none for 0, and answers the number of the one before.
DV_BUILTIN(setlang) {
  trace_call("setlang", args);
  const int previous = vgsCurrentLanguage() + 1;
  if (args.count() == 0) return previous;
  if (!args.is_numeric(0)) {
    return vgs_rte(Err::argument_type, format("SETLANG() requires numeric argument not '%c'", letter(args[0].type())));
  }
  const int number = args.integer(0);
  if (number < 0 || number > kMaxLanguages) {
    return vgs_rte(Err::argument_value,
                   format("SETLANG() requires numeric argument in the range 0 to %d", kMaxLanguages));
  }
  if (select_language(number - 1)) return previous;
  return vgs_rte(Err::illegal_value, format("SETLANG(): language # %d has not been loaded", number));
}

// LOADLANG(nLang, cFile | "-"): whether the language was loaded, from the file or from the built-in table.
DV_BUILTIN(loadlang) {
  trace_call("loadlang", args);
  if (args.count() == 0) return false;
  if (!args.is_numeric(0)) {
    return refuse(Err::argument_type,
                  format("LOADLANG(): requires language number as first argument, not '%c'", letter(args[0].type())));
  }
  const int number = args.integer(0);
  if (number < 1 || number > kMaxLanguages) {
    return refuse(Err::argument_value,
                  format("LOADLANG() requires numeric argument in the range 1 to %d", kMaxLanguages));
  }
  if (!args.is_text(1)) {
    return refuse(Err::argument_type,
                  format("LOADLANG(): requires filename as second argument, not '%c'", letter(args[1].type())));
  }
  return args.text(1) == kBuiltInTable ? load_built_in(number - 1) : load_file(number - 1, args[1].string());
}

// _LANGNAMES(n): the insert mark (1), the range message (2) or the invalid-date message (3) of the scoreboard.
DV_BUILTIN(_langnames) {
  const auto& messages = language_in_force().scoreboard;
  const int number = args.integer_or(0, 0);
  return number >= 1 && number <= std::ssize(messages) ? messages[number - 1] : "";
}

// _SETSORTAB(): makes "DVsortab.def", or failing that the built-in table, language 1 and selects it.
DV_PROCEDURE(_setsortab) {
  const bool loaded = call("loadlang", 1, "DVsortab.def").is_true() || call("loadlang", 1, kBuiltInTable).is_true();
  declare_constant("_sortingta", loaded);
  if (loaded) call("setlang", 1);
  return {};
}

}  // namespace dv
