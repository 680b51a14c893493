// Reaching the variant of a class or function that belongs to the running i/o mode.
#pragma once

#include <span>
#include <string_view>

#include "core/author/call.h"
#include "core/status.h"

namespace dv {

struct ModeVariants {
  const char* gui;
  const char* terminal;
  const char* basic;  // also before there is an application object
};

// Hands the arguments on as they are. A variant that the program lacks raises 308 and gives NIL.
Value call_variant(const ModeVariants& variants, Args args);

// Hands the arguments on to the standard i/o object. `absent` is the answer while there is none.
inline Value forward_to_std_io(Name message, Args args, Value absent = {}) {
  return std_io().is_object() ? send_with(std_io(), message, args) : absent;
}

// The object in a PUBLIC variable such as `_oPrinter`; NIL when there is none.
Value public_object(Name name);

// _CHECKINIT(): whether a class of this name may be instantiated now. If not, it has raised 338.
bool may_instantiate(std::string_view class_name);

// The class functions and functions of the terminal mode that are created or called by name only. The terminal
// start-up names them through EXTERN_T(), so that a program for the terminal has every one.
std::span<const std::string_view> terminal_targets();

}  // namespace dv
