// DV_SET(): the switches that have a keyword instead of a SET number.
#include <optional>

#include "builtins/settings/switch_workers.h"
#include "core/file/names.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "core/value/switches.h"

namespace dv {
namespace {

constexpr size_t kShortestAbbreviation = 3;
constexpr int kLowestSafeSecurity = 2;
constexpr int kHighestSecurity = 3;

constexpr Keyword keyword(std::string_view name, Switch which) { return {name, static_cast<int>(which)}; }

// An abbreviation means the first keyword that it begins.
constexpr Keyword kKeywords[] = {
    keyword("developer", Switch::developer),
    keyword("typeahead", Switch::typeahead),
    keyword("lowerfiles", Switch::lowerfiles),
    keyword("upperfiles", Switch::upperfiles),
    keyword("loadlanguage", Switch::loadlanguage),
    keyword("setlanguage", Switch::setlanguage),
    keyword("mapping", Switch::outmap),
    keyword("outmap", Switch::outmap),
    keyword("inmap", Switch::inmap),
    keyword("terminal", Switch::terminal),
    keyword("printfilename", Switch::printfilename),
    keyword("debugkey", Switch::debugkey),
    keyword("breakkey", Switch::breakkey),
    keyword("memcompat", Switch::memcompat),
    keyword("pathlower", Switch::pathlower),
    keyword("pathupper", Switch::pathupper),
    keyword("pathdelims", Switch::pathdelims),
    keyword("translext", Switch::translext),
    keyword("shortname", Switch::shortname),
    keyword("zerobyte", Switch::zerobyte),
    keyword("lock40comp", Switch::lock40comp),
    keyword("setenvir", Switch::setenvir),
    keyword("escdelay", Switch::escdelay),
    keyword("intvar", Switch::intvar),
    keyword("multiusersecur", Switch::multiusersecur),
    keyword("intelcompat", Switch::intelcompat),
    keyword("mvtype", Switch::mvtype),
    keyword("prset", Switch::prset),
    keyword("guikey", Switch::guikey),
    keyword("ansi2oem", Switch::ansi2oem),
    keyword("speckeys", Switch::speckeys),
};

Value switch_logical(Switch which, Args args, std::optional<Switch> opposite = std::nullopt) {
  if (args.count() == 0) return switches[which] != 0;
  if (args.count() > 1) return vgs_rte(Err::argument_count, "expected 2 arguments, 1:'expc' 2:'expl'");
  if (!args[0].is_logical()) return expected_second("logical");
  if (opposite && args[0].logical()) switches[*opposite] = false;
  return std::exchange(switches[which], args[0].logical()) != 0;
}

// Answers `old`, and hands a new state to `change`.
Value switch_with_effect(Args args, bool old, void (*change)(Value state)) {
  if (args.count() > 1) return vgs_rte(Err::argument_count, "expected only 2 arguments: expC1, expL2");
  if (args.count() == 0) return old;
  if (!args[0].is_logical()) return expected_second("logical");
  change(args[0]);
  return old;
}

void change_develop_mode(Value state) { report_threshold = state.logical() ? RP_DEVELOP : RP_NORMAL; }

void change_typeahead(Value state) {
  switches[Switch::typeahead] = state.logical();
  send_setio(IoRequest::typeahead, Passed(state));
}

Value switch_value_kind(Args args, int (*get)(), int (*set)(int), const char* name) {
  if (!args.has(0)) return get() != 0;
  if (!args[0].is_logical()) return vgs_rte(Err::argument_type, format("expected logical for DV_Set(%s)", name));
  return set(args[0].logical()) != 0;
}

Value switch_path_delimiters(Args args) {
  if (args.count() > 1) return vgs_rte(Err::argument_count, "expected only 1 argument: expC1");
  const std::string old = switches.path_delimiters();
  if (args.count() == 0) return old;
  if (!args.is_text(0)) return expected_second("character");
  switches.set_path_delimiters(args.text(0));
  return old;
}

Value switch_extension_map(Args args) {
  if (!args.is_text(0)) return expected_second("character");
  if (args.count() > 2) return vgs_rte(Err::argument_count, "expected only 3 arguments: expC1, expC2, expC3");
  if (args.count() == 1) return vgsMapExtension(args.text(0));
  if (!args.is_text(1)) return vgs_rte(Err::argument_type, "expected character for 3.rd argument");
  return vgsMapExtension(args.text(0), args.text(1));
}

Value switch_security(Args args) {
  const int old = settings.multi_user_security;
  const int level = args.has(0) ? args.integer_or(0, -1) : old;
  if (level < 0 || level > kHighestSecurity) {
    return vgs_rte(Err::argument_type, "expected NIL or numeric 0..3 for 2nd argument");
  }
  settings.multi_user_security = level;
  if (level < kLowestSafeSecurity) {
    vgs_rte(Err::developer_warning,
            format("DANGER: multi-user-security is only %d;see description of dv_set('multiUserSecur')", level));
  }
  return old;
}

Value run_switch(Switch which, Args args) {
  switch (which) {
    case Switch::lowerfiles: return switch_logical(which, args, Switch::upperfiles);
    case Switch::upperfiles: return switch_logical(which, args, Switch::lowerfiles);
    case Switch::pathlower: return switch_logical(which, args, Switch::pathupper);
    case Switch::pathupper: return switch_logical(which, args, Switch::pathlower);
    case Switch::memcompat:
    case Switch::shortname:
    case Switch::zerobyte:
    case Switch::lock40comp: return switch_logical(which, args);
    case Switch::developer: return switch_with_effect(args, develop_mode(), change_develop_mode);
    case Switch::typeahead: return switch_with_effect(args, switches[which] != 0, change_typeahead);
    case Switch::intvar: return switch_value_kind(args, sw_intvar_get, sw_intvar_set, "Intvar");
    case Switch::intelcompat: return switch_value_kind(args, sw_intelcompat_get, sw_intelcompat_set, "IntelCompat");
    case Switch::mvtype: return switch_value_kind(args, sw_vtype_get, sw_vtype_set, "MemoVType");
    case Switch::outmap: return send_setio(IoRequest::output_map, args.first(2));
    case Switch::inmap: return send_setio(IoRequest::keyboard_map, args.first(2));
    case Switch::terminal: return send_setio(IoRequest::terminal, args.first(4));
    case Switch::debugkey: return send_setio(IoRequest::debugger_key, args.first(1));
    case Switch::breakkey: return send_setio(IoRequest::break_key, args.first(1));
    case Switch::loadlanguage: return call_with("loadlang", args);
    case Switch::setlanguage: return call_with("setlang", args);
    case Switch::pathdelims: return switch_path_delimiters(args);
    case Switch::translext: return switch_extension_map(args);
    case Switch::multiusersecur: return switch_security(args);
    case Switch::escdelay: return switch_escape_delay(args);
    case Switch::setenvir: return switch_environment(args);
    case Switch::printfilename: return switch_print_file(args);
    case Switch::prset: return switch_printer_controls(args);
    case Switch::guikey: return switch_gui_keys(args);
    case Switch::ansi2oem: return switch_code_pages(args);
    case Switch::speckeys: return switch_special_keys(args);
  }
  return false;
}

}  // namespace

Value expected_second(const char* kind) {
  return vgs_rte(Err::argument_type, format("expected %s for 2.nd argument", kind));
}

// DV_SET(cKeyword, [xNew, ...]): as a rule the state that the switch had; .F. when there is no such switch.
DV_BUILTIN(dv_set) {
  const int which = vgs_keyword(args.text_or(0, ""), kKeywords, kShortestAbbreviation);
  return which < 0 ? Value(false) : run_switch(static_cast<Switch>(which), args.from(1));
}

}  // namespace dv
