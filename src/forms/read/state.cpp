// The functions through which a program looks at a READ and steers it.
#include "forms/read/state.h"

#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/language/language.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kAbsolutePosition = 1000;  // added to a position for READSELECT()

constexpr int kReadKeyTyped = 15, kReadKeyUpdated = 256;
constexpr std::pair<int, int> kReadKeys[] = {
    {key::enter, kReadKeyTyped}, {key::escape, 12},         {key::page_up, 6},   {key::page_down, 7},
    {key::ctrl_page_up, 34},     {key::ctrl_page_down, 35}, {key::ctrl_end, 14},
};

int read_key_code(int last) {
  for (const auto& [inkey, code] : kReadKeys) {
    if (inkey == last) return code;
  }
  const bool typed = last >= key::space || (last == key::ctrl('U') && vgsGlobSettingI(gset::undo_key, last) != last);
  return typed ? kReadKeyTyped : 0;
}

bool exchange_flag(bool& flag, Value wanted) { return std::exchange(flag, wanted.logical_or(flag)); }

Value declared_logical(Frame& frame) { return frame.args.has(0) ? frame.optional_param(0, Type::logical) : Value(); }

// A missing argument only asks.
Value exchange_setting(Set which, Args args) { return args.has(0) ? call("set", which, args[0]) : call("set", which); }

// The search ends at the first element that is no object.
template <class Predicate>
int position_where(Value list, Predicate wanted) {
  for (int pos = 1; pos <= list.size() && list[pos].is_object(); ++pos) {
    const TemporaryScope temporaries;
    if (wanted(list[pos])) return pos;
  }
  return 0;
}

int position_of_active(Value list) {
  return position_where(list, [](Value object) { return object.is_same(active_object); });
}

int position_by_text(Value list, const char* member, std::string_view text) {
  if (vgs_isblank(text)) return 0;
  return position_where(list, [member, wanted = national_upper(text)](Value object) {
    return national_upper(optional_member(object, member).text_or("")) == wanted;
  });
}

int position_by_place(Value list, Value row, Value column) {
  const auto is_at = [](Value coordinate, Value wanted) { return coordinate.is_numeric() && coordinate == wanted; };
  return position_where(list, [&](Value object) {
    return is_at(optional_member(object, "row"), row) && is_at(optional_member(object, "col"), column);
  });
}

}  // namespace

Caller nearest_caller(std::string_view skipped) {
  for (int level = 0;; ++level) {
    const std::string name = call("procname", level).string();
    const bool passed_over = call("_isnamecb", name).is_true() || skipped.find('|' + name + '|') != skipped.npos;
    if (name.empty() || !passed_over) return {name, call("procline", level).integer()};
  }
}

Value public_get_list() { return is_declared("getlist") ? snapshot(variable("getlist")) : Value(); }

bool is_get(Value object) { return understands(object, "classname") && send(object, "classname").text_or("") == "GET"; }

bool end_if_killed(Value object) {
  if (is_get(object) && !get(object, "hasfocus").is_true()) read_state.killflag = true;
  if (read_state.killflag) set_exit_state(object, ExitState::escape);
  return read_state.killflag;
}

int select_object(Value list, Value selection) {
  if (list.size() == 0 || selection.is_empty()) return 0;
  if (selection.is_text()) return read_state.pendingpos = position_by_text(list, "name", trimmed(selection.text()));
  if (!selection.is_numeric()) return 0;
  const double n = selection.number();
  const double wanted = n >= kAbsolutePosition ? n - kAbsolutePosition : position_of_active(list) + n;
  return read_state.pendingpos = truncate_to_int(std::clamp<double>(wanted, 1, list.size()));
}

// GETACTIVE([oNew]): the object being read, before the call. An explicit NIL clears it.
DV_BUILTIN(getactive) {
  const Value before = snapshot(active_object);
  if (args.count() > 0 && (args[0].is_object() || args[0].is_nil())) active_object = args[0];
  return before;
}

// UPDATED(): whether the READ changed a variable.
DV_BUILTIN(updated) { return read_state.updatedflag; }

// READUPDATED([lNew]), READKILL([lNew]), READSAVE([lNew]): the flag before the call.
DV_PROCEDURE(readupdate) { return exchange_flag(read_state.updatedflag, declared_logical(frame)); }
DV_BUILTIN(readkill) { return exchange_flag(read_state.killflag, args[0]); }
DV_PROCEDURE(readsave) { return exchange_flag(read_state.saveflag, declared_logical(frame)); }

// __KILLREAD(): ends the running READ.
DV_BUILTIN(__killread) {
  read_state.killflag = true;
  return {};
}

// READEXIT([lNew]), READINSERT([lNew]): the setting before the call.
DV_BUILTIN(readexit) { return exchange_setting(Set::exit, args); }
DV_BUILTIN(readinsert) { return exchange_setting(Set::insert, args); }

// __SETFORMAT([bFormat]): the block that every READ evaluates first.
DV_BUILTIN(__setforma) {
  format_block = args[0].is_block() ? args[0] : Value();
  return {};
}

// READKEY(): the code of the key that ended the READ.
DV_BUILTIN(readkey) {
  const int code = read_key_code(call("lastkey").integer_or(key::none));
  return code != 0 && read_state.updatedflag ? code + kReadKeyUpdated : code;
}

// READREFRESH(aGetList): draws all its objects again.
DV_PROCEDURE(readrefres) {
  const Value list = frame.param(0);
  for (const Value object : list.elements()) send(object, "display", true);
  return list.size() > 0;
}

// READGETPOS([aGetList,] [cName], [cCaption], [nRow, nColumn]): the position of that object, or of the active one.
DV_BUILTIN(readgetpos) {
  if (args.count() == 0) return 0;
  const Value list = args[0].is_array() ? args[0] : public_get_list();
  const Args keys = args[0].is_array() || args[0].is_nil() ? args.from(1) : args;
  if (keys.count() == 0) return position_of_active(list);
  if (keys.is_numeric(2) && keys.is_numeric(3)) return position_by_place(list, keys[2], keys[3]);
  if (!vgs_isblank(keys.text_or(1, ""))) return position_by_text(list, "caption", keys.text(1));
  return position_by_text(list, "name", keys.text_or(0, ""));
}

// READSELECT([aGetList,] cName | nSteps | 1000 + nPosition): chooses the object that the READ moves to next.
DV_BUILTIN(readselect) {
  if (args.count() == 1 || args.is_text(0) || args.is_numeric(0)) return select_object(public_get_list(), args[0]);
  return select_object(args.has(0) ? args[0] : public_get_list(), args[1]);
}

}  // namespace dv
