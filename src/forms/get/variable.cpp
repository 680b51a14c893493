#include "forms/get/variable.h"

#include "core/variable/symbols.h"
#include "forms/members.h"

namespace dv {
namespace {

using namespace get_ivar;

constexpr int kMostNestedBlocks = 10;

DVvar* named_variable(Value name) {
  DVvar* found = name.text_or("").empty() ? nullptr : vgs_sym_var(name.text());
  return found && found->VAR_STYPE != Mode::undeclared ? found : nullptr;
}

DVvar* if_editable(DVvar* place) { return place && is_editable_value(place) ? place : nullptr; }

Value block_on(Get self, AccessPath path) {
  if (path == AccessPath::block) return self[kBlock];
  return path == AccessPath::statement_block ? self[kStatementBlock] : Value();
}

DVvar* place_on(Get self, AccessPath path) {
  switch (path) {
    case AccessPath::binding: return if_editable(bound_variable(self));
    case AccessPath::element: return named_element(self[kName], self[kSubscript]);
    case AccessPath::name: return named_variable(self[kName]);
    default: return nullptr;
  }
}

// The variable itself where a path yields it, so that its mode shows. NIL when no path works.
Value reach_variable(Get self, const char* caller) {
  using enum AccessPath;
  for (const AccessPath path : {block, statement_block, binding, element, name}) {
    const Value accessor = block_on(self, path);
    if (!accessor.is_block() && !if_editable(place_on(self, path))) continue;
    if (path == name && develop_mode()) {
      vgs_rte(Err::developer_warning, format("%s object has no code block,;will evaluate variable '%s' in get:Name",
                                             caller, self.text_of(kName).c_str()));
    }
    self[kAccessPath] = path;
    return accessor.is_block() ? eval_with(accessor, {}) : Value(place_on(self, path));
  }
  return {};
}

Value exchange_through_block(Value block, Value replacement) {
  for (int depth = 0; block.is_block() && depth <= kMostNestedBlocks; ++depth) {
    const Value value = eval(block);
    if (is_editable_value(value)) {
      if (is_editable_value(replacement)) eval(block, replacement);
      return value;
    }
    block = value;
  }
  return {};
}

Value exchange_at(DVvar* place, Value replacement) {
  if (!if_editable(place)) return {};
  const Value value = snapshot(place);
  if (is_editable_value(replacement)) cpy_var(place, replacement);
  return value;
}

}  // namespace

bool is_editable_value(Value value) { return value.is_text() || value.is_numeric_or_logical() || value.is_date(); }

void bind_variable(Get self, Value variable) {
  const Mode mode = owning(variable->VAR_STYPE);
  const bool is_place = mode != Mode::temporary && mode != Mode::constant && !variable->is_field();
  const BlockBody yields = [](Block& b) -> Value { return b.captured(0); };
  self[kBinding] = is_place ? make_block(yields, Var(variable)) : Value();
}

DVvar* bound_variable(Get self) { return self[kBinding].is_block() ? self[kBinding]->head()->ARR_BUFF[0] : nullptr; }

DVvar* named_element(Value name, Value subscripts) {
  Value current = named_variable(name);
  if (!current.is_array()) return nullptr;
  for (const Value subscript : subscripts.elements()) {
    if (!current.is_array() || !subscript.is_numeric()) break;
    if (subscript.integer() < 1 || subscript.integer() > current.size()) return nullptr;
    current = current[subscript.integer()];
  }
  return if_editable(current);
}

std::optional<Value> dvi_g_getvalue(Get self, const char* caller) {
  const Value found = reach_variable(self, caller);
  const Type type = found.type() == Type::small_integer ? Type::integer : found.type();
  DV_TRACE(kTraceGet, "dvi_g_getvalue() %s path=%d type=%c\n", caller, self.count_of(kAccessPath), letter(type));
  if (!is_editable_value(found)) {
    vgs_rte(Err::developer_warning,
            type == Type::nil ? format("%s Object not usable.;get:Block or get:Assign() or get:Name required", caller)
                              : format("%s variable type '%c' is not usable.", caller, letter(type)));
    return std::nullopt;
  }
  self.force(kType, std::string(1, letter(type)));
  self[kVariableMode] = std::string(1, letter(found->VAR_STYPE));
  return snapshot(found);
}

bool dvi_g_putvalue(Get self, Value value, const char* caller) {
  const auto path = static_cast<AccessPath>(self.count_of(kAccessPath));
  DV_TRACE(kTraceGet, "dvi_g_putvalue() %s path=%d type=%c\n", caller, static_cast<int>(path), letter(value.type()));
  if (const Value accessor = block_on(self, path); accessor.is_block()) {
    eval(accessor, value);
    return true;
  }
  if (DVvar* place = place_on(self, path)) return cpy_var(place, value) != vgs_errval;
  if (develop_mode()) vgs_rte(Err::developer_warning, format("%s cannot assign to block/variable", caller));
  return false;
}

Value exchange_variable(Value object, Value replacement) {
  if (!object.is_object()) return {};
  Value value;
  const auto found_by = [&value](const char* way, Value result) {
    value = result;
    const bool ok = is_editable_value(value);
    DV_TRACE(kTraceGet, "_vargetput(%d): ok=%d for %s %s\n", __LINE__, ok, way, vgsCallstack());
    return ok;
  };
  if (found_by("Block", exchange_through_block(optional_member(object, "block"), replacement))) return value;
  DVvar* bound = object.is_a("_get") ? bound_variable(Get(object)) : nullptr;
  if (found_by("Ptr access", exchange_at(bound, replacement))) return value;
  const Value name = optional_member(object, "name"), subscripts = optional_member(object, "subscript");
  if (found_by("name+subscript", exchange_at(named_element(name, subscripts), replacement))) return value;
  found_by("macro", exchange_at(named_variable(name), replacement));
  return value;
}

// _VARGETPUT(oGet, [xNew]): the value of the object's variable, which then becomes xNew.
DV_BUILTIN(_vargetput) { return exchange_variable(args[0], args[1]); }

}  // namespace dv
