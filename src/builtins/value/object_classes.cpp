// Asking an object about its classes and members.
#include <algorithm>

#include "builtins/value/introspection.h"
#include "builtins/value/members.h"
#include "core/object/dispatch.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

// The level argument of ISOBJPROPERTY().
enum Where { kAnywhere = 0, kOwnClass = 1, kAncestor = 2 };

Value class_names(Value v) {
  const Value names = make_array();
  if (!v.is_object()) return names;
  const auto chain = descriptor_of(v).chain();
  for (auto record = chain.rbegin(); record != chain.rend(); ++record) names.append(upper_case(record->pacName));
  return names;
}

bool belongs_to(Value v, std::string_view name) {
  if (!v.is_object() || vgs_isblank(name)) return false;
  const auto is_named = [name](std::string_view candidate) {
    return equal_ignoring_case(candidate.substr(0, kSignificantName), name.substr(0, kSignificantName));
  };
  return std::ranges::any_of(descriptor_of(v).chain(), [&](const ClassRecord& record) {
    return is_named(record.pacName) || is_named(record.pacAlias);
  });
}

bool has_member(Value object, std::string_view name, MemberKind kind, int where) {
  const xObject& descriptor = descriptor_of(object);
  int level = kNotInMethod;
  const int slot = vgsLocateMethod(name, descriptor, kind, level, false);
  if (slot == kNotFound || (where == kOwnClass && level != own_level(descriptor))) return false;
  return routine_in_slot(object, slot) != nullptr;
}

bool has_class(const xObject& descriptor, std::string_view name, int where) {
  const auto chain = descriptor.chain();
  const auto found = std::find_if(chain.rbegin(), chain.rend(), [name](const ClassRecord& record) {
    return vgsNameMatch(name, record.pacName, record.pacAlias, kWholeName) == 0;
  });
  if (found == chain.rend()) return false;
  return found == chain.rbegin() ? where != kAncestor : where != kOwnClass;
}

bool has_public_name(const xObject& descriptor, const std::string& name) {
  return std::ranges::any_of(descriptor.chain(), [&](const ClassRecord& record) { return record.pacAlias == name; });
}

bool has_feature(Value object, Feature feature, std::string_view name, int where) {
  switch (feature) {
    case Feature::variable: return vgsLocateInstance(name, descriptor_of(object)) != kNotFound;
    case Feature::access: return has_member(object, name, MemberKind::access, where);
    case Feature::assign: return has_member(object, name, MemberKind::assign, where);
    case Feature::method: return has_member(object, name, MemberKind::method, where);
    case Feature::class_name: return has_class(descriptor_of(object), name, where);
    case Feature::public_name: return has_public_name(descriptor_of(object), lower_case(name));
  }
  return false;
}

Feature feature_of(MemberKind kind) {
  if (kind == MemberKind::access) return Feature::access;
  return kind == MemberKind::assign ? Feature::assign : Feature::method;
}

}  // namespace

std::vector<NamedFeature> features_of(const xObject& descriptor) {
  std::vector<NamedFeature> features;
  for (const ClassRecord& record : descriptor.instances()) {
    if (record.kind() == MemberKind::exported) features.push_back({record.pacName, Feature::variable});
  }
  for (const ClassRecord& record : descriptor.members()) {
    const NamedFeature member{record.pacName, feature_of(record.kind())};
    if (std::ranges::find(features, member) == features.end()) features.push_back(member);
  }
  return features;
}

DVvar* vgsIsObjClass(DVvar* v, std::string_view name) {
  return name.empty() && is_object(v->VAR_TYPE) ? class_names(v) : Value(belongs_to(v, name));
}

std::string vgsObjClassName(const DVvar* v) {
  return is_object(v->VAR_TYPE) ? upper_case(descriptor_of(v).class_name()) : "";
}

// ISOBJCLASS(o, [cClass]): the names of an object's class and its ancestors, or whether cClass is among them.
DV_BUILTIN(isobjclass) {
  TracedCall traced("isobjclass");
  return args.count() > 1 ? Value(belongs_to(args[0], args.text_or(1, ""))) : class_names(args[0]);
}

// ISOBJEQUIV(o1, o2): whether both are the same object.
DV_BUILTIN(isobjequiv) { return args[0].is_object() && args[0].is_same(args[1]); }

// ISOBJPROPERTY(o, [nKind, cName, [nLevel]]): the pairs {name, kind} of an object's members, or whether it has one.
DV_BUILTIN(isobjproperty) {
  TracedCall traced("isobjprope");
  const Value object = args[0];
  const bool usable = object.is_object() && !object.is_empty();
  if (args.count() > 1) {
    return usable && args.is_numeric(1) && args.is_text(2) &&
           has_feature(object, static_cast<Feature>(args.integer(1)), args.text(2), args.integer_or(3, kAnywhere));
  }

  const Value pairs = make_array();
  if (!usable) return pairs;
  for (const auto& [name, feature] : features_of(descriptor_of(object))) {
    const TemporaryScope pair;
    pairs.append(array_of(upper_case(name), feature));
  }
  return pairs;
}

}  // namespace dv
