// Making arrays, and changing their size and contents.
#include <unordered_set>

#include "core/runtime.h"

namespace dv {
namespace {

Value refuse(Err number, std::string_view text, Value result = {}) {
  vgs_rte(number, text);
  return result;
}

bool array_and_position(Args args) { return args[0].is_array() && args[1].is_numeric_or_logical(); }

// The elements from `position` on; none when there is no such element.
std::span<DVvar*> tail_from(Value array, int position) {
  if (position < 1 || position > array.size()) return {};
  return std::span(array->head()->ARR_BUFF, array.size()).subspan(position - 1);
}

// The release comes last, because an `axit` may look at the array.
void replace_with_nil(DVvar*& element) { del_var(std::exchange(element, cre_var(Mode::plain, Type::nil))); }

}  // namespace

// ARRAY(nSize, ...): of NILs, nested for several sizes.
DV_BUILTIN(array) {
  if (!std::ranges::all_of(args, [](Value size) { return size.is_numeric_or_logical(); })) {
    return refuse(Err::argument_type, "in ARRAY");
  }
  if (args.count() == 0) return make_array();
  const int mark = tmpvar_cnt;
  DVvar* inner = vgs_nil;
  for (int i = args.count() - 1; i >= 0 && inner != vgs_errval; --i) {
    inner = keep_result(mark, cscrearr(cre_tmpvar(), args.integer(i), Fill::repeat, {&inner, 1}));
  }
  return inner;
}

// AADD(aArray, [xValue]): appends the value and answers it.
DV_BUILTIN(aadd) {
  if (!args[0].is_array()) return refuse(Err::argument_type, "in AADD(), 1st param is not an array");
  args[0].append(args[1]);
  return args[1];
}

// ASIZE(aArray, nSize)
DV_BUILTIN(asize) {
  if (args.count() != 2) return refuse(Err::argument_count, "in ASIZE");
  if (!args[0].is_array() || !args.is_numeric(1)) return refuse(Err::argument_type, "in ASIZE", args[0]);
  const Value array = snapshot(args[0]);  // the argument may be one of the elements that go
  array.resize(args.integer(1));
  return array;
}

// AINS(aArray, nPosition): puts NIL there; the last element drops off.
DV_BUILTIN(ains) {
  if (!array_and_position(args)) return refuse(Err::argument_type, "in AINS");
  const Value array = snapshot(args[0]);
  const auto tail = tail_from(array, args.integer(1));
  if (tail.empty()) return refuse(Err::argument_type, "in AINS", array);
  std::rotate(tail.begin(), tail.end() - 1, tail.end());
  replace_with_nil(tail.front());
  return array;
}

// ADEL(aArray, nPosition): deletes that element, if there is one; NIL enters at the end.
DV_BUILTIN(adel) {
  if (!array_and_position(args)) return refuse(Err::argument_type, "in ADEL", vgs_zero);
  const Value array = snapshot(args[0]);
  const auto tail = tail_from(array, args.integer(1));
  if (tail.empty()) return array;
  std::rotate(tail.begin(), tail.begin() + 1, tail.end());
  replace_with_nil(tail.back());
  return array;
}

// ATAIL(aArray): the last element itself, or NIL.
DV_BUILTIN(atail) {
  if (!args[0].is_array()) return refuse(args.count() == 0 ? Err::argument_count : Err::argument_type, "in ATAIL");
  const auto last = tail_from(args[0], args[0].size());
  return last.empty() ? vgs_nil : last.front();
}

// ACLONE(aArray): nested arrays are copied too; objects and blocks are shared.
DV_BUILTIN(aclone) {
  if (args.count() != 1) return refuse(Err::argument_count, "in ACLONE");
  return cpy_var_deep(cre_tmpvar(), args[0]);
}

// AFILL(aArray, xValue, [nStart], [nCount]): a count below 1 fills to the end.
DV_BUILTIN(afill) {
  if (!args[0].is_array()) return refuse(Err::argument_type, "in AFILL");
  const Value array = snapshot(args[0]);
  const Held value(args[1]);
  const int start = args[2].is_numeric_or_logical() ? std::max(args.integer(2), 1) : 1;
  const int wanted = args.count() == 4 && args[3].is_numeric_or_logical() ? args.integer(3) : 0;
  const int count = wanted > 0 ? wanted : array.size();
  for (int i = start; i - start < count && i <= array.size(); ++i) cpy_var(tail_from(array, i).front(), value);
  return array;
}

// AFILLALL(aArray, xValue): assigns a plain value to every plain element, at every depth.
DV_BUILTIN(afillall) {
  if (args.count() < 2 || !args[0].is_array()) return vgs_nil;
  if (has_head(args[1].type())) return args[0];
  const Held value(args[1]);
  std::unordered_set<const ARR_HEAD*> seen;  // an array may contain itself
  for (std::vector<Value> pending{args[0]}; !pending.empty();) {
    const Value array = pending.back();
    pending.pop_back();
    if (!seen.insert(array->head()).second) continue;
    for (Var element : array.elements()) {
      if (element.is_array()) pending.push_back(element);
      if (!has_head(element.type()) && element.type() != Type::pointer) cpy_var(element, value);
    }
  }
  return args[0];
}

}  // namespace dv
