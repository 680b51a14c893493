// Writing and collecting fields over a scope. These are no tasks themselves: the messages that they send are.
#include <vector>

#include "core/value/block.h"
#include "db/drivers/dbfidx/dbfidx.h"
#include "db/drivers/native_block.h"

namespace dv {
namespace {

bool names_field(Value field) { return field.is_text() || field.is_numeric(); }

// Of a field that is given by name or by number.
int position_of(DbfIdxState& table, Value field) {
  return (field.is_text() ? send(table.self(), "fieldpos", field) : call("num2int", field)).integer_or(0);
}

struct Replacement {
  int position;
  Value value;
  bool is_computed;  // the value is a block that answers it
};

std::optional<std::vector<Replacement>> replacements(DbfIdxState& table, Value values, Value fields) {
  constexpr const char* kOperation = "Replace()";
  std::vector<Replacement> list;
  if (names_field(fields)) {
    const Value value = values.is_array() ? values[1] : values;
    list.push_back({position_of(table, fields), snapshot(value), values.is_block()});
    return list;
  }
  if (!fields.is_array()) {
    table.fail(kOperation, Err::argument_type, "Numeric, Character or Array of Numerics or Chars expected");
    return std::nullopt;
  }
  for (const Value field : fields.elements()) {
    const int next = static_cast<int>(list.size()) + 1;
    if (!names_field(field)) {
      table.fail(kOperation, Err::argument_type, "Array of Numerics or Characters expected");
    } else if (!values.is_array()) {
      list.push_back({position_of(table, field), snapshot(values), false});
    } else if (next <= values.size()) {
      list.push_back({position_of(table, field), snapshot(values[next]), values[next].is_block()});
    }
  }
  return list;
}

// replace(xValues, xFields, [xFor], [xWhile], [xRange]): answers an empty array.
Value replace(DbfIdxState& table, Args args) {
  if (!table.stat.open) return make_array();
  const auto list = replacements(table, args[0], args[1]);
  const auto write_fields = [&] {
    for (const Replacement& field : *list) {
      send(table.self(), "fieldput", field.position,
           field.is_computed ? Value(vgsBlockEval(field.value)) : field.value);
    }
    return true;
  };
  send(table.self(), "eval", list ? native_block(write_fields) : Value(), args[2], args[3], args[4]);
  return make_array();
}

// getarrfields([nCount], [xFields], [xKey]): for so many records, from the current one or from the key on, the value of
// a field or an array with those of several.
Value getarrfields(DbfIdxState& table, Args args) {
  constexpr int kDefaultCount = 100;
  const Value rows = make_array();
  if (!table.stat.open) return rows;
  const auto position_or_first = [&](Value field) { return names_field(field) ? position_of(table, field) : 1; };
  const bool several = args[1].is_array();
  std::vector<int> positions;
  for (const Value field : (several ? args[1] : array_of(args[1])).elements())
    positions.push_back(position_or_first(field));

  if (args.has(2)) send(table.self(), "seek", args[2]);
  const Value add_row = native_block([&] {
    const Value row = several ? Value(rows.append(make_array())) : rows;
    for (const int position : positions) row.append(send(table.self(), "fieldget", position));
    return true;
  });
  const int count = args.integer_or(0, 0);
  send(table.self(), "eval", add_row, Value(), Value(), count != 0 ? count : kDefaultCount);
  return rows;
}

// getlookuptable([nCount], [xFirstField], [xSecondField], [xKey]): the same for pairs.
Value getlookuptable(DbfIdxState& table, Args args) {
  constexpr int kMostArguments = 4;
  if (args.count() > kMostArguments) args = {};
  const Value fields = array_of(args.count() > 1 ? args[1] : Value(1), args.count() > 2 ? args[2] : Value(2));
  DVvar* arguments[] = {args[0], fields, args[3]};
  return getarrfields(table, {std::size(arguments), arguments});
}

}  // namespace

void add_field_sets(Class& c) {
  c.method("replace", on_table<replace>)
      .method("getarrfields", on_table<getarrfields>)
      .method("getarray", on_table<getarrfields>)
      .method("getlookuptable", on_table<getlookuptable>);
}

}  // namespace dv
