#include "core/author/call.h"

#include <bit>

#include "core/frame/frame.h"
#include "core/link/linker.h"
#include "core/object/arguments.h"
#include "core/object/dispatch.h"
#include "core/object/name_cache.h"
#include "core/value/block.h"

namespace dv {
namespace {

// Direct-mapped by the literal's address, whose low bits tell apart the literals that lie side by side. The size is a
// power of two, so that the slot is a mask of the address. Only functions that were found are kept.
struct CachedFunction {
  const char* name;
  Function function;
};
std::array<CachedFunction, 1024> cached_functions = {};
static_assert(std::has_single_bit(cached_functions.size()));

CachedFunction& cache_slot(const Name& name) {
  return cached_functions[reinterpret_cast<uintptr_t>(name.text().data()) & (cached_functions.size() - 1)];
}

// Out of line, so that a call whose function is in the cache saves no registers for the look-up.
[[gnu::noinline]] Function looked_up_function(const Name& name) {
  if (!name.is_literal()) return function_named(name.text());
  CachedFunction& entry = cache_slot(name);
  entry = {name.text().data(), function_named(name.text())};
  return entry.function;
}

// Null where the cache does not hold the function.
Function function_in_cache(const Name& name) {
  if (!name.is_literal()) return nullptr;
  const CachedFunction& entry = cache_slot(name);
  return entry.name == name.text().data() ? entry.function : nullptr;
}

Function cached_function(const Name& name) {
  const Function cached = function_in_cache(name);
  return cached ? cached : looked_up_function(name);
}

// Out of line, so that a call whose function is in the cache saves no registers for the look-up either.
[[gnu::noinline]] Value call_looked_up(const Name& function, Args args) {
  const Function found = looked_up_function(function);
  return cssimplf(found ? found : required_function(function.text()), args.count(), args.vector());
}

// The receiver goes by value too: it stays alive even when the method drops its other holders.
DVvar* receiver(Value object) {
  DVvar* self = copy_to_tmpvar(object);
  if (self->VAR_STYPE == Mode::temporary) self->VAR_STYPE = Mode::plain;
  return self;
}

Value use_property(Value object, Name property, DVvar* value) {
  return DoInst(receiver(object), property.text(), cached_instance(property, descriptor_of(object)), false, value);
}

}  // namespace

Value call_with(const Name& function, Args args) {
  const Function cached = function_in_cache(function);
  if (!cached) return call_looked_up(function, args);
  return cssimplf(cached, args.count(), args.vector());
}

Value send_with(Value object, Name message, Args args) { return send_with(Kept{receiver(object)}, message, args); }

Value send_with(Kept object, Name message, Args args) {
  if (object.record->VAR_STYPE == Mode::temporary) return send_with(Value(object.record), message, args);
  const int slot = cached_slot(message, descriptor_of(object.record), MemberKind::method);
  PrefixedArguments arguments({object.record}, args);
  return csdometh(message.text(), slot, false, arguments.count(), arguments.vector());
}

Value eval_with(Value block, Args args) { return vgsBlockEval(block, args.count(), args.vector()); }

Value get(Value object, Name property) {
  const int mark = tmpvar_cnt;
  return keep_result(mark, use_property(object, property, nullptr));
}

Value put(Value object, Name property, Value value) {
  const int mark = tmpvar_cnt;
  return keep_result(mark, use_property(object, property, copy_to_tmpvar(value)));
}

bool is_function(Name function) { return cached_function(function) != nullptr; }

bool understands(Value object, Name message) {
  return routine_in_slot(object, cached_slot(message, descriptor_of(object), MemberKind::method)) != nullptr;
}

}  // namespace dv
