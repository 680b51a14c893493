// Element access, and the debugging aid that records every subscript.
#include "core/runtime.h"
#include "core/value/contents.h"

namespace dv {
namespace {

constexpr Name kRecordedSubscripts = "__subscarr";

bool recording = false;

// The list may be full or gone. The handler of that error uses subscripts too, and those must not fail in turn.
void __addsubsa(Value subscript) {
  const ScopedValue paused(recording, false);
  call("aadd", declare_public(kRecordedSubscripts), subscript);
}

DVvar* element(DVvar* array, int n, DVvar* subscript) {
  DVvar* found = array->head()->ARR_BUFF[n - 1];
  if (recording) [[unlikely]] {
    keep_past_error(found);
    __addsubsa(subscript ? Value(subscript) : Value(n));
  }
  return found;
}

DVvar* report_no_array(DVvar* v) {
  const std::string type = call_with("valtype", {1, &v}).string();
  return vgs_rte(Err::wrong_arg_type,
                 format("array element access: variable or sub-array;is not an array but of type %s (%c)", type.c_str(),
                        letter(v->VAR_TYPE)));
}

DVvar* report_no_element(int n, int size) {
  return vgs_rte(Err::out_of_range, size == 0 ? format("array access: array is empty,;element# %d is out of scope", n)
                                              : format("array access: element# %d is out of scope 1..%d", n, size));
}

}  // namespace

DVvar* dget_arr(DVvar* array, int n) {
  if (!array) return vgs_rte_intern(Err::null_pointer, "dget_arr() null array pointer");
  if (array->VAR_TYPE != Type::array) return report_no_array(array);
  if (n < 1 || n > array->head()->ARR_DIM) return report_no_element(n, array->head()->ARR_DIM);
  return element(array, n, nullptr);
}

DVvar* csgetarv(DVvar* array, DVvar* subscript) {
  if (!array) {
    vgs_rte_intern(Err::null_pointer, "DGET_ARR: null array pointer");
  } else if (array->VAR_TYPE != Type::array) {
    vgs_rte(Err::wrong_arg_type, format("array required, cannot be '%c'", letter(array->VAR_TYPE)));
  } else if (!subscript) {
    vgs_rte_intern(Err::null_pointer, "DGET_ARR: null array index pointer");
  } else if (!is_numeric_or_logical(subscript->VAR_TYPE)) {
    vgs_rte(Err::wrong_arg_type, format("array index required, cannot be '%c'", letter(subscript->VAR_TYPE)));
  } else if (const int n = vgsGetInt(subscript); n < 1 || n > array->head()->ARR_DIM) {
    vgs_rte(Err::out_of_range, format("array index %d not in limits (1..%d) ", n, array->head()->ARR_DIM));
  } else {
    return element(array, n, subscript);
  }
  return vgs_nil;
}

// __SUBSCARR([lOn]): collects every subscript used in the PUBLIC array __subscarr. Answers the previous setting.
DV_PROCEDURE(__subscarr) {
  static Static setting;
  Var subscripts = declare_public(kRecordedSubscripts);
  const Value previous = snapshot(setting);
  if (frame.args.has(0)) {
    recording = frame.args[0].is_true();
    if (recording) subscripts = make_array();
    setting = frame.args[0];
  }
  return previous;
}

}  // namespace dv
