// What a module tells the start-up linker. Each descriptor is a static object that enters itself in a list before
// main; the DV_ macros of core/author/procedure.h write them.
#pragma once

#include "core/util/scope.h"
#include "core/value/record.h"

namespace dv {

constexpr int kRuntimeVersion = 500;

// How far the effects of a function reach. An expression that a file brought may call only one that computes.
enum class Reach : uint8_t {
  acts,      // on something beyond its answer: files, processes, the screen, settings, tables, variables, the error
             // block or the end of the program
  computes,  // only its answer, from its arguments, the clock and the current record
  own_code,  // a procedure of the program, which may do what it likes; the linker gives this to application functions
};

struct Descriptor : Pinned {
  enum class Kind {
    application_function = 3,  // wins over a runtime function of the same name
    symbol = 4,
    init_procedure = 6,
    exit_procedure = 7,
    runtime_function = 8,
    alias = 9,
  };

  Descriptor(Kind what, const char* called, Function entry, Reach reaching = Reach::acts);
  // The default argument is compiled into the module, so it tells which version the module was built against.
  Descriptor(Kind what, const char* called, int* index_slot, int built_for = kRuntimeVersion);

  Kind kind;
  const char* name;
  Function function = nullptr;
  int* slot = nullptr;  // receives the index of the symbol or alias
  int version = kRuntimeVersion;
  Reach reach = Reach::acts;
  const Descriptor* next = nullptr;

  static const Descriptor* first();  // in the order of registration
};

}  // namespace dv
