#include "core/frame/frame.h"

#include "core/frame/call_tree.h"
#include "core/object/descriptor.h"
#include "core/runtime.h"
#include "core/value/display.h"
#include "core/variable/declarations.h"

namespace dv {
namespace {

constexpr TraceBits kTraceParameters = mask1(0x80) | kTraceLinks;

constinit proc_frame base_frame = {.tmv_now = 1,
                                   .tmv_all = 1,
                                   .varstack_top = -1,
                                   .varstack_mark = -1,
                                   .module_name = "MAIN",
                                   .procedure_name = "",
                                   .inh_level = kNotInMethod};

void check_result(Value result, Type declared, std::string_view class_name) {
  if (!same_family(result.type(), declared)) {
    vgs_rte(Err::type_mismatch,
            format("Illegal return type, expected %c - received %c", letter(declared), letter(result.type())));
  } else if (declared == Type::class_object && !class_name.empty() && !result.is_empty() && !result.is_a(class_name)) {
    vgs_rte(Err::type_mismatch, format("Illegal return class type;expected '%s' - received '%s'",
                                       std::string(class_name).c_str(), descriptor_of(result).class_name().c_str()));
  }
}

bool fits(Value argument, const Declaration& declared) {
  if (declared.type == Type::nil) return true;
  if (declared.type == Type::class_object) return !argument.is_empty() && argument.is_a(declared.class_name);
  return same_family(argument.type(), declared.type);
}

void report_mismatch(Value argument, int n, const Declaration& declared) {
  const char type = letter(declared.type);
  const std::string expected =
      declared.type != Type::class_object
          ? format("%c - received %c;defaulting to empty parameter of type %c", type, letter(argument.type()), type)
          : format("object type '%s'%s", declared.class_name,
                   argument.is_empty() ? ", using empty object" : ";defaulting to empty object");
  vgs_rte(Err::developer_warning, format("Parameter mismatch for parameter #%d;expected %s", n + 1, expected.c_str()));
}

DVvar* own_temporary(DVvar* v) {
  current_frame->tmv_now = tmpvar_cnt;
  return v;
}

DVvar* empty_of(Type type) {
  DVvar* v = own_temporary(cre_tmpvar());
  return type == Type::nil ? v : vgsSetFixedEmpty(v, type);
}

DVvar* argument_or_empty(int argc, int n, DVvar** argv, const Declaration& declared) {
  if (n < argc) {
    const Value argument = argv[n];
    if (fits(argument, declared)) return argument;
    if (!declared.optional || !argument.is_nil()) report_mismatch(argument, n, declared);
  } else if (argv && !declared.optional && declared.type != Type::nil) {
    vgs_rte(Err::wrong_parameters,
            format("parameter #%d expected but not provided;defaulting to empty parameter of type %c", n + 1,
                   letter(declared.type)));
  }
  return empty_of(declared.type);
}

}  // namespace

constinit proc_frame* current_frame = &base_frame;

DVvar* vgs_fn_end(proc_frame& frame, Type declared, std::string_view class_name) {
  if (kTraceReturns.on()) trace_exit(frame);
  DVvar* result = frame.result;
  if (result->VAR_STYPE != Mode::constant) ++result->VAR_LINKS;  // a shared constant has no holders to count
  pop_varstack(frame.varstack_mark);
  trace_temporaries();
  del_tmpvars(frame.tmv_all);
  add_tmpvar(result);
  leave_frame(frame);
  if (declared != Type::nil) check_result(result, declared, class_name);
  trace_temporaries();
  return result;
}

DVvar* vgs_local_param(int argc, int n, DVvar** argv, const Declaration& declared) {
  DVvar* v = argument_or_empty(argc, n, argv, declared);
  if (v->VAR_STYPE == Mode::undeclared) vgs_rte(Err::warning, "function called with undefined variable");
  if (v->VAR_STYPE == Mode::constant || v->is_field()) v = own_temporary(copy_to_tmpvar(v));
  if (owning(v->VAR_STYPE) == Mode::temporary) {
    const Mode mode = declared.type == Type::nil ? Mode::plain : Mode::fixed;
    v->VAR_STYPE = is_borrowed(v->VAR_STYPE) ? borrowing(mode) : mode;
  }
  DV_TRACE(kTraceParameters, "-> vgs_local_param()/end %s %s %s\n", vgs_var_dump(v).c_str(), vgsCallstack(),
           vgsCCallstack());
  return v;
}

DVvar* no_result_from_function() { return vgs_rte(Err::illegal_value, "function returned zero pointer"); }

}  // namespace dv
