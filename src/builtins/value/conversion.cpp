// Converting values on their way from one field to a field of another type.
#include "builtins/value/introspection.h"
#include "core/operator/unary.h"
#include "core/runtime.h"

namespace dv {
namespace {

Value source_value(Block& b) { return eval(b.captured(0)); }

Value text_to_number(Block& b) { return call("val", source_value(b)); }
Value text_to_date(Block& b) { return call("ctod", source_value(b)); }
Value text_to_logical(Block& b) { return source_value(b).text().find_first_of(" FNfn") != 0; }
Value number_to_text(Block& b) { return call("str", source_value(b)); }
Value number_to_date(Block& b) { return make_date(0) + source_value(b); }
Value date_to_text(Block& b) { return call("dtoc", source_value(b)); }
Value date_to_number(Block& b) { return source_value(b) - make_date(0); }
Value is_filled(Block& b) { return !source_value(b).is_empty(); }
Value logical_to_text(Block& b) { return csifu(source_value(b)) ? "T" : "F"; }
Value logical_to_number(Block& b) { return csifu(source_value(b)) ? 1 : 0; }
Value logical_to_date(Block&) { return make_date(0); }

constexpr std::string_view kConvertible = "CNDL";

// Rows are sources and columns targets, both in the order of kConvertible.
constexpr BlockBody kConversions[kConvertible.size()][kConvertible.size()] = {
    {nullptr, text_to_number, text_to_date, text_to_logical},
    {number_to_text, nullptr, number_to_date, is_filled},
    {date_to_text, date_to_number, nullptr, is_filled},
    {logical_to_text, logical_to_number, logical_to_date, nullptr},
};

// The type letter of what a block answers. A memo counts as a text.
char type_behind(Value block) {
  const char type = type_letters(eval(block), TypeDetail::plain).front();
  return type == letter(Type::memo) ? letter(Type::text) : type;
}

bool is_storable(char type) { return type == letter(Type::nil) || kConvertible.find(type) != kConvertible.npos; }

// Where a pair of types falls in a table of five rows of five, by "CNDLU" with a memo as a text: outside it, 0 or less.
int table_index(char from, char to) {
  constexpr std::string_view kClasses = "CNDLUM";
  constexpr int kRow = 5;
  const auto position = [&](char type) { return static_cast<int>(kClasses.find(type) + 1); };  // 0 when missing
  return kRow * ((position(from) - 1) % kRow) + 1 + (position(to) - 1) % kRow;
}

}  // namespace

// __CONVERTYPE(bSource, bTarget): a block that reads the source as a value of the target's type, or .F. for none.
DV_PROCEDURE(__converty) {
  const Var source = frame.param(0);
  const char to = type_behind(frame.param(1));
  const char from = type_behind(source);
  if (!is_storable(from) || (from == letter(Type::text) && !is_storable(to))) {
    constexpr int kTableSize = 25;
    vgs_rte(Err::out_of_range, format("array index %d not in limits (1..%d) ", table_index(from, to), kTableSize));
    return source;
  }

  const size_t row = kConvertible.find(from), column = kConvertible.find(to);
  if (row == kConvertible.npos || column == kConvertible.npos) return false;
  const BlockBody convert = kConversions[row][column];
  return convert ? make_block({.parameters = 1}, convert, source) : Value(source);
}

}  // namespace dv
