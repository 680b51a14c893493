// Objects as lines: "o:count    Expo [base  ](N) = 5".
#include <algorithm>
#include <cmath>

#include "builtins/debug/display.h"
#include "builtins/debug/member_rows.h"
#include "builtins/value/introspection.h"
#include "core/object/class_text.h"
#include "core/object/dispatch.h"
#include "core/runtime.h"

namespace dv {
namespace {

// What __DISPLOBJ() answers; the selected lines for any other number. A negative one also dumps the object.
enum Answered { kRowsAsBuilt = 1, kAllLines = 2, kSelectedRows = 3 };

struct KindInfo {
  MemberKind kind;
  const char* text;
  ShownMembers flag;
};

constexpr KindInfo kKinds[] = {
    {MemberKind::exported, "Expo", kShowExported},       {MemberKind::protected_variable, "Prot", kShowOtherVariables},
    {MemberKind::instance, "Inst", kShowOtherVariables}, {MemberKind::hidden, "Hidd", kShowOtherVariables},
    {MemberKind::access, "ACC ", kShowAccess},           {MemberKind::assign, "ASS ", kShowAssign},
    {MemberKind::method, "METH", kShowMethods},
};

const KindInfo* info_of(MemberKind kind) {
  const KindInfo* found = std::ranges::find(kKinds, kind, &KindInfo::kind);
  return found == std::end(kKinds) ? nullptr : found;
}

bool is_class(const MemberRow& row) { return row.kind == MemberRow::kClass; }
bool has_line(const MemberRow& row) { return !is_class(row) && row.name != kEndRecordName; }

// The classes, then the members by name and kind; among equals, the most derived first.
bool sortprop(const MemberRow& a, const MemberRow& b) {
  const TemporaryScope temporaries;
  if (is_class(a) != is_class(b)) return is_class(a);
  if (!is_class(a) && a.name != b.name) return Value(a.name) < Value(b.name);
  if (a.kind != b.kind) return Value(a.kind_text()) < Value(b.kind_text());
  return a.level > b.level;
}

MemberRows sorted(MemberRows rows) {
  std::stable_sort(rows.begin(), rows.end(), sortprop);
  return rows;
}

MemberRows selected(MemberRows rows, int shown) {
  if (!(shown & kShowOverridden)) {
    const auto overrides = [](const MemberRow& a, const MemberRow& b) { return a.kind == b.kind && a.name == b.name; };
    rows.erase(std::unique(rows.begin(), rows.end(), overrides), rows.end());
  }
  std::erase_if(rows, [&](const MemberRow& row) { return info_of(row.kind) && !(shown & info_of(row.kind)->flag); });
  return rows;
}

std::string title_of(const MemberRow& row) { return row.kind == MemberKind::method ? row.name + "()" : row.name; }

Value accessed(Value object, const std::string& name) {
  DVvar* value = vgs_obj_member(object, name, false);
  if (!value) value = DoInst(object, name, kNotFound, false, nullptr);
  return value ? Value(value) : Value("???");
}

struct Layout {
  std::string label;
  int shown;
  bool brief = false;
};

void append_value(DisplayLines& lines, std::string head, Value value, bool brief) {
  if (value.is_array()) head += " (A) ";
  if (value.is_object()) head += " (O) ";
  append_hanging(lines, head, value_lines(value, brief));
}

DisplayLines lines_of(Value object, const MemberRows& rows, const Layout& layout) {
  DisplayLines lines{class_line(object)};
  if (layout.shown == kShowClassOnly) return lines;
  int title_width = 0, owner_width = 0;
  for (const MemberRow& row : rows) {
    if (has_line(row)) title_width = std::max<int>(title_width, title_of(row).size());
    owner_width = std::max<int>(owner_width, row.owner.size());
  }

  const Held kept(object);  // an ACCESS may let go of it
  for (const MemberRow& row : rows) {
    if (!has_line(row)) continue;
    const TemporaryScope temporaries;
    const std::string kind = info_of(row.kind) ? info_of(row.kind)->text : "???" + row.kind_text();
    const std::string head = layout.label + format(":%-*s %s [%-*s]", title_width, title_of(row).c_str(), kind.c_str(),
                                                   owner_width, row.owner.c_str());
    if (row.kind == MemberKind::access && (layout.shown & kRunAccess)) {
      append_value(lines, head, accessed(kept, row.name), layout.brief);
    } else if (row.kind == MemberKind::access || is_variable(row.kind)) {
      append_value(lines, head, row.value, layout.brief);
    } else {
      lines.push_back(head);
    }
  }
  return lines;
}

// `args` are those of __DISPLOBJ().
Value displayed(Args args, int usual_flags, bool usually_brief) {
  const Value object = args[0];
  const Layout layout{.label = std::string(args.text_or(1, "")),
                      .shown = args.has(2) ? args.integer_or(2, kShowAll) : usual_flags,
                      .brief = args.logical_or(4, usually_brief)};
  if (!object.is_object()) {
    return array_of("** Given parameter " + layout.label + ": is not object but of type " + type_letters(object));
  }
  const double mode = std::abs(args.number_or(3, 0));
  MemberRows rows = member_rows(object, args.number_or(3, 0) < 0);
  if (mode == +kRowsAsBuilt) return rows_as_array(rows, false);
  rows = sorted(std::move(rows));
  if (mode != +kAllLines) rows = selected(std::move(rows), layout.shown);
  return mode == +kSelectedRows ? rows_as_array(rows, false) : lines_as_array(lines_of(object, rows, layout));
}

}  // namespace

std::string vgsObjAddrText(const DVvar* v) {
  return is_object(v->VAR_TYPE) ? format("%p->%p", v, v->head())
                                : format("%p->(%c) not an object!", v, letter(v->VAR_TYPE));
}

std::string class_line(Value object) {
  return class_text(descriptor_of(object)) + " (addr: " + vgsObjAddrText(object) + ")";
}

DisplayLines object_lines(Value object, const std::string& label, int shown) {
  if (shown == kShowClassOnly) return {class_line(object)};
  return lines_of(object, selected(sorted(member_rows(object, false)), shown), {label, shown});
}

// __DISPLOBJ(o, [cName], [nFlags], [nMode], [lShort]): an array of lines, or of rows.
DV_BUILTIN(__displobj) { return displayed(args, kShowAll, false); }
DV_ALIAS(_displobj, __displobj);

// _DISPLOBJS(o, ...): the same, and prints them. By default no ACCESS is run and nothing overridden is shown.
DV_BUILTIN(_displobjs) { return print_lines(displayed(args, kShowUsual, false), true); }

// _DISPLOBJE(o, ...): as _DISPLOBJS(), on standard error and by default short.
DV_BUILTIN(_displobje) { return print_lines_as_errors(displayed(args, kShowUsual, true), true); }
DV_ALIAS(_displobj_, _displobje);

// _OBJADDR(o): the addresses of the value and of the object that it holds.
DV_BUILTIN(_objaddr) { return vgsObjAddrText(args[0]); }

}  // namespace dv
