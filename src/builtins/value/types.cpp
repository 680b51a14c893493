// What a value is: VALTYPE, TYPE, EMPTY.
#include "builtins/value/introspection.h"
#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/value/switches.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

// "V", the kind of what a variable-length field stores, and "Z" when that is packed.
std::string stored_kind(const DVvar* v) {
  constexpr uint8_t kPacked = 0x80;
  constexpr std::string_view kKinds = "BCFIJSW";
  const auto kind = static_cast<char>(v->isNil & ~kPacked);
  const std::string letters = {'V', kKinds.find(kind) == kKinds.npos ? 'U' : kind};
  return v->isNil & kPacked ? letters + 'Z' : letters;
}

Type plain_type(Type type) {
  if (is_numeric(type)) return Type::number;
  if (is_block(type)) return Type::block;
  switch (type) {
    case Type::short_text: return Type::text;
    case Type::variable_text: return Type::memo;
    case Type::pointer:
    case Type::array:
    case Type::text:
    case Type::date:
    case Type::logical:
    case Type::memo:
    case Type::object:
    case Type::screen: return type;
    default: return Type::nil;
  }
}

TypeDetail detail_of(Value mode) {
  const int number = mode.integer_or(0);
  const bool known = number >= 0 && number <= static_cast<int>(TypeDetail::mode);
  return known ? static_cast<TypeDetail>(number) : TypeDetail::by_switches;
}

}  // namespace

std::string type_letters(const DVvar* v, TypeDetail detail) {
  const auto exactly = [detail](int (*is_switched_on)()) {
    return detail == TypeDetail::exact || (detail == TypeDetail::by_switches && is_switched_on());
  };
  const Type type = v->VAR_TYPE;
  if (type == Type::variable_text && exactly(sw_vtype_get)) return stored_kind(v);
  if ((type == Type::integer || type == Type::float_number) && exactly(sw_intvar_get)) return {letter(type)};

  const Type plain = plain_type(type);
  return {detail == TypeDetail::mode && plain != Type::nil ? letter(owning(v->VAR_STYPE)) : letter(plain)};
}

// VALTYPE(x, [nMode]): the type letter of a value.
DV_PURE_BUILTIN(valtype) {
  TracedCall traced("valtype");
  if (args.count() == 0 || !args.vector()[0]) return "UE";
  return type_letters(args[0], detail_of(args[1]));
}

// TYPE(cExpression, [nMode]): the type letter of an expression, which is evaluated with errors silenced.
DV_BUILTIN(type) {
  if (!args.is_text(0) || vgs_isblank(args.text(0))) return "UE";
  const std::string expression(args.text(0));

  const QuietErrors errors;
  DVvar* result = vgsEvalString(expression);
  switch (errors.last()) {
    case Err::undefined_function: return "UF";
    case Err::syntax: return "UE";
    case Err::null_from_evaluator:
    case Err::string_too_long: return "U";
    default:
      if (errors.last() != Err::none || result == vgs_errval) result = vgs_var_byname(expression);
      return result ? type_letters(result, detail_of(args[1])) : "UI";
  }
}

// EMPTY(x): whether a value is blank, zero, false or without elements.
DV_PURE_BUILTIN(empty) {
  const Emptiness emptiness = args.count() == 1 ? vgsIsEmpty(args[0]) : Emptiness::no_rule;
  if (emptiness == Emptiness::no_rule) return vgs_errval;
  return emptiness == Emptiness::empty;
}

}  // namespace dv
