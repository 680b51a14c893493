// The chain of procedure frames. core/author/procedure.h opens and closes them.
#pragma once

#include <string_view>

#include "core/trace/trace.h"
#include "core/value/lifetime.h"
#include "core/value/record.h"
#include "core/variable/declarations.h"

namespace dv {

constexpr int kNoLine = -1;  // hides a frame from the call stack
constexpr int kNotInMethod = -2;

// A variable that the debugger and the evaluator can find by name. A table of them ends with a null address.
struct NamedVariable {
  // A kind letter, then the name in lower case. P, L and S: the address of a DVvar pointer. b, s, w, e, i, l, f and
  // d: the address of a native number.
  const char* kind_and_name;
  void* address;
};

struct proc_frame {
  int line;
  int tmv_now;  // temporaries from here on are no parameters or LOCALs
  int tmv_all;  // temporaries from here on are this frame's
  int varstack_top;
  int varstack_mark;
  DVvar* result;
  const char* module_name;
  const char* procedure_name;
  int depth;  // the caller's
  int argc;
  DVvar** argv;
  proc_frame* previous;  // null in the base frame
  const NamedVariable* locals;
  const NamedVariable* statics;
  int inh_level;  // the level of the running method's class
};

extern proc_frame* current_frame;  // never null

void trace_entry(const proc_frame& frame);  // the call tree's line for a frame that opens

// Opens a frame and makes it the current one. In place, as the end of a block's frame is: every evaluation of a block
// opens one, for every record of a walk.
inline void vgs_fn_start(proc_frame& frame, const char* module_name, const char* name, int line, int argc,
                         DVvar** argv) {
  const int top = varstack_top();
  frame = {.line = line,
           .tmv_now = tmpvar_cnt,
           .tmv_all = tmpvar_cnt,
           .varstack_top = top,
           .varstack_mark = top,
           .result = vgs_nil,
           .module_name = module_name,
           .procedure_name = name,
           .depth = vgs_call_depth++,
           .argc = argc,
           .argv = argv,
           .previous = current_frame,
           .locals = nullptr,  // with a member left out, g++ first clears them all, slowly
           .statics = nullptr,
           .inh_level = kNotInMethod};
  current_frame = &frame;
  if (kTraceCallTree.on()) trace_entry(frame);
}

// Leaves the frame; its result becomes a temporary of the caller and is checked against the declared type.
DVvar* vgs_fn_end(proc_frame& frame, Type declared = Type::nil, std::string_view class_name = {});

// Whether a block's frame must hand its result over even to a caller that does not take it: where the result holds an
// array, an object or a block, whose release could run a destructor, or a trace shows the frame's end.
inline bool block_result_shows(const DVvar* result) {
  return has_head(result->VAR_TYPE) || looks_on(Looking::frame_ends);
}

// Makes the caller's frame the current one again.
inline void leave_frame(const proc_frame& frame) {
  vgs_call_depth = frame.depth;
  current_frame = frame.previous;
}

// Leaves the frame without a result, as BREAK does.
inline void abandon_frame(proc_frame& frame) {
  pop_varstack(frame.varstack_mark);
  del_tmpvars(frame.tmv_all);
  leave_frame(frame);
}

// vgs_fn_end for a code block's frame, whose result has no declared type. A constant, as a condition's .T. or .F. is,
// has no holders to count, and nobody looks for it among the caller's temporaries: it is given no place there while
// no trace shows them, and so the caller's pass need not release it.
inline DVvar* vgs_block_end(proc_frame& frame) {
  DVvar* const result = frame.result;
  if (result->VAR_STYPE != Mode::constant || looks_on(Looking::frame_ends)) return vgs_fn_end(frame);
  abandon_frame(frame);
  return result;
}

struct Declaration {
  Type type = Type::nil;  // any
  bool optional = false;
  const char* class_name = "";  // for Type::class_object
};

// Binds parameter `n`, counted from 0, or makes a LOCAL when there is no vector.
DVvar* vgs_local_param(int argc, int n, DVvar** argv, const Declaration& declared);

// A named local or static of the nearest frame that has line numbers. `kind` 0 is any. An error value when not found.
DVvar* vgsLocalByName(std::string_view name, char kind);

// Raises the error of a function that gave no result, and answers its error value.
[[gnu::cold]] DVvar* no_result_from_function();

// Calls a function and makes sure that there is a result. Inline: every call by name from C++ passes here.
inline DVvar* cssimplf(Function function, int argc, DVvar** argv) {
  DVvar* result = function(argc, argv);
  return result ? result : no_result_from_function();
}

}  // namespace dv
