// READ: hands the objects of a list to their readers, one after the other, until the form is left.
#include "builtins/value/introspection.h"
#include "core/global_settings.h"
#include "core/language/language.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "forms/read/reader.h"
#include "forms/read/scoreboard.h"
#include "forms/read/settle.h"
#include "forms/read/state.h"

namespace dv {
namespace {

constexpr std::string_view kReadClasses =
    ",GET,CHECKBOX,RADIOBUTTO,RADIOGROUP,PUSHBUTTON,LISTBOX,COMBOBOX,TBROWSE,MENU,";
constexpr int kBareReadVar = 217;  // a global setting: READVAR() shows no subscripts

namespace arg {
enum : int { list, destroy, align, free_jump, check_all, save, wrap, start };
}

bool keeps_read_var() { return vgsGlobSettingL(gset::keep_read_var, false); }

void cursor_below_form() { call("setpos", call("maxrow").number_or(1) - 1, 0); }

std::string class_name_of(Value element) {
  if (understands(element, "classname")) return std::string(send(element, "classname").text_or(""));
  return element.is_object() && element.is_a("_tbrowse") ? "TBROWSE" : "";
}

bool decline(const char* reason) {
  cursor_below_form();
  vgs_rte(Err::developer_warning, format("nothing to do, %s", reason));
  if (!keeps_read_var()) call("readvar", "");
  return false;
}

// Disables the objects that READ cannot drive. False, after a report, when the READ cannot start.
bool admit(Value list, bool may_all_be_disabled) {
  bool any_accepted = false, any_enabled = false;
  for (const Value element : list.elements()) {
    const Value object = snapshot(element);
    const std::string name = class_name_of(object);
    if (kReadClasses.find(',' + name + ',') != kReadClasses.npos) {
      if (!get(object, "getenabled").is_logical()) put(object, "getenabled", true);
      any_accepted = true;
      any_enabled |= is_enabled(object);
    } else if (has_member(object, MemberQuery::variable, "getenabled")) {
      put(object, "getenabled", false);
      vgs_rte(Err::developer_warning,
              format("Unsupported class '%s',;GET field ignored/disabled", vgsObjClassName(object).c_str()));
    } else {
      vgs_rte(Err::illegal_class_type, "Unsupported class " + vgsObjClassName(object));
      call("readvar", "");
      return false;
    }
  }
  if (list.size() > 0 && !any_enabled && !may_all_be_disabled) return decline("all GET fields are disabled");
  return any_accepted || decline("no GET fields available");
}

// As in "ARR[3][12]".
std::string read_var_of(Value object) {
  std::string text = national_upper(until_nul(get(object, "name").text_or("")));
  if (text.empty() || vgsGlobSettingL(kBareReadVar, false)) return text;
  for (const Value subscript : get(object, "subscript").elements()) {
    text += '[' + std::string(left_trimmed(call("str", subscript).text_or(""))) + ']';
  }
  return text;
}

// One READ's claim on the shared state. An outer READ gets its part back at the end, also after a BREAK.
class RunningRead : Pinned {
 public:
  RunningRead() {
    read_state.killflag = read_state.updatedflag = false;
    active_object = Value();
    call("readvar", "");
  }

  ~RunningRead() {
    active_object = Value();
    if (!keeps_read_var_ || !outer_read_var_.empty()) without_break([this] { call("readvar", outer_read_var_); });
  }

 private:
  const ScopedValue<ReadProgress> progress_{read_state.progress, {.caller = nearest_caller()}};
  const std::string outer_read_var_ = call("readvar").string();
  const bool keeps_read_var_ = keeps_read_var();
};

void activate(Value object) {
  active_object = object;
  call("readvar", read_var_of(object));
  show_scoreboard();
  if (!is_get(object)) call("__keyboard");
  if (const std::string keys = click_keys(object); !keys.empty()) {
    call("__keyboard", keys, false);
    put(object, "onclickkey", {});
  }
}

// Answers the position that the reader wants to jump to.
int read_object(Value object, Value list) {
  if (!is_enabled(object)) {
    set_exit_state(object, ExitState::refused);
    return 0;
  }
  activate(object);
  const Value reader = get(object, "reader");
  if (!reader.is_block()) return get_reader(object, list);
  // The reader of a control answers the control's value, such as the number of the item chosen, and never a place.
  const Value answer = eval(reader, object, list);
  return is_get(object) ? answer.integer_or(0) : 0;
}

int first_position(Value list, Value start, MoveRules rules) {
  const int first = settle(list, 0, 0, rules);
  if (const int chosen = start.integer_or(0); chosen >= 1 && chosen <= list.size()) {
    return settle(list, first, chosen, {.wrap = rules.wrap});
  }
  const int named = start.is_text() ? select_object(list, start) : 0;
  return named > 0 ? settle(list, first, named, rules) : first;
}

void read_objects(Value list, int pos, MoveRules rules, bool check_all) {
  int refusals = 0;  // in a row
  for (Loop pass; pos > 0 && pos <= list.size() && !read_state.killflag; pass.release_temporaries()) {
    const Value object = snapshot(list[pos]);
    const int jump = read_object(object, list);
    if (pos > list.size()) read_state.killflag = true;

    // A round without wrapping goes to one end and back to the other.
    refusals = exit_state(object) == ExitState::refused ? refusals + 1 : 0;
    if (refusals >= list.size() * (rules.wrap ? 1 : 2)) return;

    pos = settle(list, pos, jump, rules);
    if (pos == kReadEnds && check_all && !read_state.killflag) pos = first_invalid(list, 1, list.size() + 1);
  }
}

void destroy_all(Value list) {
  for (const Value object : list.elements()) {
    if (understands(object, "destroy")) send(object, "destroy");
  }
}

}  // namespace

// READMODAL(aGetList, [lDestroy], [lAlign], [lFreeJump], [lCheckAll], [lSave], [lWrap], [nStart | cStart]): whether a
// variable was changed.
DV_PROCEDURE(readmodal) {
  const Args args = frame.args;
  const Value list = frame.param(arg::list, Type::array);
  read_state.killflag = false;
  read_state.saveflag = args.logical_or(arg::save, false);
  if (format_block.is_block()) eval(format_block);

  const MoveRules rules{args.logical_or(arg::free_jump, true), args.logical_or(arg::wrap, false)};
  const ScopedValue read_exit(flags.exit, flags.exit && !rules.wrap);
  if (!admit(list, rules.wrap)) return false;
  if (gui_mode() && args.logical_or(arg::align, flags.gui_align)) call("getalign", list);
  {
    const RunningRead running;
    read_objects(list, first_position(list, args[arg::start], rules), rules, args.logical_or(arg::check_all, false));
    erase_insert_mark();
  }
  cursor_below_form();
  if (args.logical_or(arg::destroy, false)) destroy_all(list);
  return read_state.updatedflag;
}

}  // namespace dv
