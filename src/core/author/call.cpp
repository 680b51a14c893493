#include "core/author/call.h"

#include "core/link/linker.h"
#include "core/object/arguments.h"
#include "core/object/dispatch.h"
#include "core/object/name_cache.h"
#include "core/value/block.h"

namespace dv {
namespace {

Function looked_up_function(const Name& name) {
  const Function found = function_named(name.text());
  if (found && name.is_literal()) cache_slot(name) = {name.text().data(), found};
  return found;
}

Function cached_function(const Name& name) {
  const CachedFunction* cached = entry_in_cache(name);
  return cached ? cached->function : looked_up_function(name);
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

Value call_looked_up(const Name& function, Args args) {
  if (!end_untouched()) serve_end_at_call();
  const Function found = looked_up_function(function);
  return cssimplf(found ? found : required_function(function.text()), args.count(), args.vector());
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
