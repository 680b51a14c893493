#include "core/link/linker.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/area_hooks.h"
#include "core/link/descriptor.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

using Kind = Descriptor::Kind;

constexpr int kWrongVersionExitCode = 1;
constexpr int kWrongVersionPauseSeconds = 10;

constinit const Descriptor* first_descriptor = nullptr;
constinit const Descriptor** end_of_descriptors = &first_descriptor;

int trace_level = 0;

// Never destroyed: functions are looked up until the very end of the process.
std::vector<FunctionEntry>& functions() {
  static auto& table = *new std::vector<FunctionEntry>(1);
  return table;
}

void enlist(Descriptor* descriptor) { *std::exchange(end_of_descriptors, &descriptor->next) = descriptor; }

template <class Action>
void for_each(Kind kind, Action action) {
  for (const Descriptor* descriptor = first_descriptor; descriptor; descriptor = descriptor->next) {
    if (descriptor->kind == kind) action(*descriptor);
  }
}

int read_trace_level() {
  if (std::getenv("NO_DEBUG_FN_NAMES")) return -1;
  const char* level = std::getenv("DEBUG_FN_NAMES");
  return level ? std::atoi(level) : 0;
}

// The first function of a name stays.
void add_function(const Descriptor& descriptor) {
  const std::string name = lower_case(std::string_view(descriptor.name).substr(0, kSignificantName));
  const int position = find_fun(name);
  if (position >= 0) return;
  const Reach reach = descriptor.kind == Kind::application_function ? Reach::own_code : descriptor.reach;
  functions().insert(functions().begin() - position, {name, descriptor.function, reach});
  if (trace_level >= 1) {
    trace("_init_ftab/%d:  fun [%s] ptrCurr = %p\n", static_cast<int>(descriptor.kind), name.c_str(), &descriptor);
  }
}

void check_version(const Descriptor& descriptor) {
  if (descriptor.version == kRuntimeVersion) return;
  exit_with_message(format("\n\nFATAL ERROR 1: Code compiled with incompatible Durvanta versions (%d/%d) !!!\n\n",
                           descriptor.version, kRuntimeVersion),
                    kWrongVersionPauseSeconds, kWrongVersionExitCode);
}

void bind_symbol(const Descriptor& descriptor) {
  check_version(descriptor);
  *descriptor.slot = intern_symbol(descriptor.name);
  if (trace_level >= 1) trace("_init_ftab/4: name = [%s], ptrCurr=%p \n", descriptor.name, &descriptor);
}

void bind_alias(const Descriptor& descriptor) {
  if (area_hooks) *descriptor.slot = area_hooks->declare_alias(descriptor.name);
  if (trace_level >= 1) trace("_init_ftab/9:  Alias [%s] ptrCurr = %p\n", descriptor.name, &descriptor);
}

void create_reserved_variables() {
  declare_protected("durvanta", true);
  declare_protected("getlist", make_array());
  del_var(std::exchange(symbol_at(intern_symbol("nil")).value, vgs_nil));
}

void trace_tables() {
  for_each(Kind::init_procedure, [](const Descriptor& d) { trace("_init_ftab/6:  ptrCurr = %p init funct\n", &d); });
  for_each(Kind::exit_procedure, [](const Descriptor& d) { trace("_init_ftab/7:  ptrCurr = %p exit funct\n", &d); });
  trace("_init_ftab: glob_ftab:\n");
  int position = 0;
  for (const FunctionEntry& entry : functions()) {
    trace("       %3d: %p = [%s]\n", position++, reinterpret_cast<void*>(entry.function), entry.name.c_str());
  }
  trace("_init_ftab end: %s\n", vgs_timestr());
}

bool answers_false(Value result) { return !result.truth_or(true); }

}  // namespace

Descriptor::Descriptor(Kind what, const char* called, Function entry, Reach reaching)
    : kind(what), name(called), function(entry), reach(reaching) {
  enlist(this);
}

Descriptor::Descriptor(Kind what, const char* called, int* index_slot, int built_for)
    : kind(what), name(called), slot(index_slot), version(built_for) {
  enlist(this);
}

const Descriptor* Descriptor::first() { return first_descriptor; }

void _init_ftab() {
  if (functions().size() > 1) return;
  trace_level = read_trace_level();
  if (trace_level >= 1) {
    OpenConsole();
    trace("_init_ftab start: %s\n", vgs_timestr());
  }
  TemporaryScope temporaries;
  for_each(Kind::application_function, add_function);
  for_each(Kind::runtime_function, add_function);
  for_each(Kind::symbol, bind_symbol);
  for_each(Kind::alias, bind_alias);
  create_reserved_variables();
  if (trace_level >= 1) trace_tables();
}

std::span<const FunctionEntry> glob_ftab() { return functions(); }

int find_fun(std::string_view name) {
  std::string_view key = left_trimmed(name, " \t");
  key = key.substr(0, std::min(key.find(' '), kSignificantName));
  const auto& table = functions();
  const auto entry =
      std::partition_point(table.begin(), table.end(), [key](const FunctionEntry& other) { return other.name < key; });
  const int position = static_cast<int>(entry - table.begin());
  const int answer = entry != table.end() && entry->name == key ? position : -position;
  if (trace_level >= 2) {
    trace("  find_fun: name = %p %2zu:[%s] ret=%d\n", name.data(), name.size(), std::string(name).c_str(), answer);
  }
  return answer;
}

const FunctionEntry* function_entry(std::string_view name) {
  const int position = find_fun(lower_case(name));
  return position > 0 ? &functions()[position] : nullptr;
}

Function function_named(std::string_view name) {
  const FunctionEntry* entry = function_entry(name);
  return entry ? entry->function : nullptr;
}

Function required_function(std::string_view name) {
  if (const Function function = function_named(name)) return function;
  vgs_rte(Err::undefined_function, format("access of undefined function '%s';(%s) via macro or indexkey",
                                          lower_case(name).c_str(), std::string(name).c_str()));
  return vgs_nil_block_fn;
}

bool vgs_doinits(int argc, DVvar** argv) {
  bool go_on = true;
  for_each(Kind::init_procedure, [&](const Descriptor& d) { go_on = go_on && !answers_false(d.function(argc, argv)); });
  return go_on;
}

bool vgs_doexits() {
  bool go_on = true;
  int count = 0;
  for_each(Kind::exit_procedure, [&](const Descriptor& d) {
    DVvar* number = cre_tmpint(++count);
    go_on = go_on && !answers_false(d.function(1, &number));
  });
  return go_on;
}

}  // namespace dv
