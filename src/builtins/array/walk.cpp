// Walking, searching and sorting arrays. A block is arbitrary code that may resize the array or reassign the caller's
// variables, so each walk holds the array and the block itself and looks at the size again before every step.
#include "core/language/language.h"
#include "core/operator/type_class.h"
#include "core/runtime.h"
#include "core/text/text.h"

namespace dv {
namespace {

// The positions from `first` to `last`, counted from 1.
struct Range {
  int first, last;
};

Range range_within(Value array, int first, int count) {
  return {first, first - 1 + std::min(count, array.size() - first + 1)};
}

int start_within(Value array, int start) { return start >= 1 && start <= array.size() ? start : 1; }

DVvar*& slot(Value array, int position) { return array->head()->ARR_BUFF[position - 1]; }

// Blocks get the element itself, not a copy.
Reference lend(Value array, int position) { return {slot(array, position)}; }

// The first position that passes the test, or 0.
template <class Test>
int find_position(Value array, Range range, Test test) {
  for (int i = range.first; i <= std::min(range.last, array.size()); ++i) {
    const TemporaryScope step;
    if (test(i)) return i;
  }
  return 0;
}

// Exchanges of neighbours: unlike a library sort, they are safe under a block that is no consistent order.
void sort_by_block(Value array, Range range, Value in_order) {
  for (bool exchanged = true; exchanged; --range.last) {
    exchanged = false;
    for (int i = range.first; i < std::min(range.last, array.size()); ++i) {
      const TemporaryScope step;
      if (eval(in_order, lend(array, i), lend(array, i + 1)).is_true() || i >= array.size()) continue;
      std::swap(slot(array, i), slot(array, i + 1));
      exchanged = true;
    }
  }
}

using Precedes = bool (*)(DVvar* a, DVvar* b);

// Null for a type without an order.
Precedes order_of(Value sample) {
  if (sample.is_text()) {
    return [](DVvar* a, DVvar* b) { return vgsNatStrncmp(a->text(), b->text(), std::max(a->len, b->len)) < 0; };
  }
  if (sample.is_date()) return [](DVvar* a, DVvar* b) { return Value(a).day() < Value(b).day(); };
  if (sample.is_numeric()) return [](DVvar* a, DVvar* b) { return vgsGetDouble(a) < vgsGetDouble(b); };
  if (sample.is_logical()) return [](DVvar* a, DVvar* b) { return !vgsGetLogical(a) && vgsGetLogical(b); };
  return nullptr;
}

// Elements of mixed kinds stay as they are.
void sort_by_value(std::span<DVvar*> elements) {
  DVvar* first = elements.front();
  const Precedes precedes = order_of(first);
  if (precedes && std::ranges::all_of(elements, [&](DVvar* other) { return vgsSameTypeClass(first, other); })) {
    std::ranges::stable_sort(elements, precedes);
  }
}

// The first letters of VALTYPE of the elements, each once, in the order of their appearance.
std::string type_letters(Value array) {
  std::string letters;
  for (Var element : array.elements()) {
    const TemporaryScope step;
    const char type = call("valtype", by_ref(element)).text().front();
    if (letters.find(type) == std::string::npos) letters += type;
  }
  return letters;
}

}  // namespace

// AEVAL(aArray, bBlock, [nStart], [nCount]): the block gets each element and its position.
DV_BUILTIN(aeval) {
  if (args.count() < 2 || !args[0].is_array()) {
    vgs_rte(Err::argument_type, "in AEVAL");
    return vgs_nil;
  }
  if (!args[1].is_block()) return args[0];
  const Value array = snapshot(args[0]), block = snapshot(args[1]);
  const int start = start_within(array, args[2].is_numeric_or_logical() ? args.integer(2) : 1);
  const int count = args.count() == 4 && args[3].is_numeric_or_logical() ? args.integer(3) : -1;
  find_position(array, range_within(array, start, count < 0 ? array.size() : count), [&](int i) {
    eval(block, lend(array, i), i);
    return false;
  });
  return array;
}

// ASCAN(aArray, xValue | bMatches, [nStart], [nCount]): the first matching position, or 0. A value matches by "=".
DV_BUILTIN(ascan) {
  if (args.count() < 2 || !args[0].is_array()) {
    vgs_rte(args.count() < 2 ? Err::argument_count : Err::argument_type, "in ASCAN");
    return vgs_zero;
  }
  const Held array(args[0]), wanted(args[1]);
  const Range range = range_within(array, std::max(args.integer_or(2, 1), 1), args.integer_or(3, array.size()));
  const int position = find_position(array, range, [&](int i) {
    if (wanted.is_block()) return eval(wanted, lend(array, i)).is_true();
    return vgsSameTypeClass(slot(array, i), wanted) && equals(slot(array, i), wanted);
  });
  return position == 0 ? Value(vgs_zero) : Value(position);
}

// ASORT(aArray, [nStart], [nCount], [bInOrder]): stable without a block.
DV_BUILTIN(asort) {
  if (!args[0].is_array()) {
    vgs_rte(args.count() == 0 ? Err::argument_count : Err::argument_type, "in ASORT");
    return vgs_nil;
  }
  if (args[0].size() == 0) return args[0];
  const Value array = snapshot(args[0]);
  const int count = args.integer_or(2, 0);
  const Range range = range_within(array, start_within(array, args.integer_or(1, 1)), count < 1 ? array.size() : count);
  if (args[3].is_block()) {
    sort_by_block(array, range, snapshot(args[3]));
  } else {
    sort_by_value({&slot(array, range.first), &slot(array, range.last) + 1});
  }
  return array;
}

// AELEMTYPE(aArray, [cAllowed]): the type letters of the elements, or whether all of them are allowed.
DV_BUILTIN(aelemtype) {
  if (args.count() == 0) {
    vgs_rte(Err::argument_count, "AelemType(array,[cType]) at least one param required");
    return vgs_nil;
  }
  const std::string letters = type_letters(args[0]);
  if (!args.is_text(1)) return letters;
  return !letters.empty() && upper_case(letters).find_first_not_of(upper_case(args.text(1))) == std::string::npos;
}

}  // namespace dv
