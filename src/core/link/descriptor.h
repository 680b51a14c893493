// What a module tells the start-up linker. Each descriptor is a static object that enters itself in a list before
// main; the DV_ macros of core/author/procedure.h write them.
#pragma once

#include "core/util/scope.h"
#include "core/value/record.h"

namespace dv {

constexpr int kRuntimeVersion = 500;

struct Descriptor : Pinned {
  enum class Kind {
    application_function = 3,  // wins over a runtime function of the same name
    symbol = 4,
    init_procedure = 6,
    exit_procedure = 7,
    runtime_function = 8,
    alias = 9,
  };

  Descriptor(Kind what, const char* called, Function entry);
  // The default argument is compiled into the module, so it tells which version the module was built against.
  Descriptor(Kind what, const char* called, int* index_slot, int built_for = kRuntimeVersion);

  Kind kind;
  const char* name;
  Function function = nullptr;
  int* slot = nullptr;  // receives the index of the symbol or alias
  int version = kRuntimeVersion;
  const Descriptor* next = nullptr;

  static const Descriptor* first();  // in the order of registration
};

}  // namespace dv
