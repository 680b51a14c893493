// Copying objects, and reaching their instance variables by name.
#include <algorithm>

#include "builtins/value/introspection.h"
#include "builtins/value/members.h"
#include "core/object/dispatch.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

std::span<DVvar* const> elements_of(Value object) {
  return {object->head()->ARR_BUFF, static_cast<size_t>(object->head()->ARR_DIM)};
}

bool is_plain_data(Type type) {
  return type == Type::text || type == Type::short_text || type == Type::date || is_numeric_or_logical(type);
}

void copy_plain_data(Value source, Value target) {
  for (size_t i = 0; i < elements_of(source).size(); ++i) {
    DVvar* element = elements_of(source)[i];
    if (is_plain_data(element->VAR_TYPE)) cpy_var(elements_of(target)[i], element);
  }
}

// Runs each ASSIGN of the target for which the source can be read.
void copy_properties(Value source, Value target) {
  const auto features = features_of(descriptor_of(source));
  const auto has = [&](NamedFeature wanted) { return std::ranges::find(features, wanted) != features.end(); };
  for (const auto& [name, feature] : features) {
    if (feature != Feature::assign || !(has({name, Feature::access}) || has({name, Feature::variable}))) continue;
    const TemporaryScope step;
    DoInst(target, name, kNotFound, false, cpy_tmpvar(DoInst(source, name, kNotFound, false, nullptr)));
  }
}

const char* obstacle_to_cloning(Args args) {
  if (args.count() != 2) return "objClone() requires two params";
  if (!args[0].is_object() || !args[1].is_object()) return "ObjClone(oSrc,oDest) two object params required";
  const bool alike = vgsObjClassName(args[0]) == vgsObjClassName(args[1]) &&
                     elements_of(args[0]).size() == elements_of(args[1]).size();
  return alike ? nullptr : "ObjClone(oSrc,oDest) only objects of the same class";
}

// The last of the records behind the end record that has this name. A hidden variable is seen from its own level only.
const ClassRecord* inner_variable(const xObject& descriptor, std::string_view name, int levels_up, size_t limit) {
  const auto records = descriptor.after_end();
  const auto found = std::find_if(records.rbegin(), records.rend(), [&](const ClassRecord& record) {
    return vgsNameMatch(name, record.pacName, record.pacAlias, limit) == 0 &&
           (record.kind() != MemberKind::hidden || own_level(descriptor) - record.iLevel == levels_up);
  });
  return found == records.rend() ? nullptr : &*found;
}

// Such a procedure is called "CLASS:NAME_AC" or "CLASS:NAME_AS".
bool is_accessor_running(std::string_view name) {
  constexpr size_t kSuffix = 3;
  const std::string procedure = upper_case(call("procname").text_or(""));
  const size_t colon = procedure.find(':');
  if (colon == procedure.npos) return false;

  std::string_view member = std::string_view(procedure).substr(colon + 1);
  if (member.size() > kSuffix && member[member.size() - kSuffix] == '_' &&
      (member.ends_with('C') || member.ends_with('S'))) {
    member.remove_suffix(kSuffix);
  }
  return equal_ignoring_case(member.substr(0, kSignificantName), name.substr(0, kSignificantName));
}

bool has_access(const xObject& descriptor, std::string_view name) {
  return std::ranges::any_of(descriptor.instances(), [name](const ClassRecord& record) {
    return record.kind() == MemberKind::access && vgsNameMatch(name, record.pacName, "", kSignificantName) == 0;
  });
}

enum class Binding { early, late };

Value instance_variable(Args args, Binding binding) {
  if (!args[0].is_object() || !args.is_text(1)) return vgs_errval;
  const Value object = args[0];
  const std::string name(args.text(1));
  DVvar* given = args.count() > 3 ? args[3].record() : nullptr;

  const xObject& descriptor = descriptor_of(object);
  const bool late = binding == Binding::late;
  const ClassRecord* record =
      inner_variable(descriptor, name, args.integer_or(2, 0), late ? kSignificantName : kWholeName);
  if (!record ||
      (late && record->kind() == MemberKind::instance && !is_accessor_running(name) && has_access(descriptor, name))) {
    return vgsNoIVar(object, name, false, given);
  }
  DVvar* element = GetObj(object, record->iPosition + 1);
  if (given) cpy_var(element, given);
  return element;
}

}  // namespace

// OBJCLONE(oSource, oTarget): copies the texts, numbers, dates, logicals and properties of an object of the same class.
DV_BUILTIN(objclone) {
  if (const char* obstacle = obstacle_to_cloning(args)) {
    vgs_rte(Err::developer_warning, obstacle);
    return false;
  }
  copy_plain_data(args[0], args[1]);
  copy_properties(args[0], args[1]);
  return true;
}

// OCLONE(o): a new object with deep copies of the elements of `o`. No `init` runs.
DV_BUILTIN(oclone) {
  if (args.count() != 1) return vgs_rte(Err::argument_count, "in oClone()"), Value();
  if (!args[0].is_object()) return vgs_rte(Err::argument_type, "in oClone(), object required"), Value();

  const auto elements = elements_of(args[0]);
  DVvar* clone = cscrearr(cre_tmpvar(), static_cast<int>(elements.size()), Fill::deep_values, elements);
  if (clone != vgs_errval) clone->VAR_TYPE = Type::object;
  return clone;
}

// _GETINST(o, cName, [nLevelUp], [xNew]): reads or assigns an instance variable.
DV_BUILTIN(_getinst) { return instance_variable(args, Binding::early); }

// _GETLATEIN(o, cName, [nLevelUp], [xNew]): the same, but ACCESS and ASSIGN methods come first.
DV_BUILTIN(_getlatein) { return instance_variable(args, Binding::late); }

}  // namespace dv
