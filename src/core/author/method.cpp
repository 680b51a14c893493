#include "core/author/class_definition.h"
#include "core/object/arguments.h"
#include "core/object/dispatch.h"

namespace dv {

Method::Method(const Member& member, Args arguments)
    : Frame(member.owner->name.c_str(), member.frame_name.c_str(), kNoLine, arguments),
      self(arguments[0]),
      member_(member) {
  record().result = self;
  record().inh_level = member.owner->level;
}

std::string_view Method::name() const { return member_.name; }

// The level is that of this method, whichever frame is current when its body asks.
Value Method::super_with(Name message, Args arguments) {
  const ScopedValue from_here(current_frame->inh_level, member_.owner->level);
  PrefixedArguments with_self({self}, arguments);
  return csnodome(message.text(), true, with_self.count(), with_self.vector());
}

Value Method::inherited() {
  if (member_.kind == MemberKind::method) return super_with(name(), args.from(1));
  const ScopedValue from_here(current_frame->inh_level, member_.owner->level);
  return vgsNoIVar(self, name(), true, member_.kind == MemberKind::assign ? args[1].record() : nullptr);
}

Body::Body(Value (*framed)(Method&)) : framed_(framed) {}

Body::Body(void (*framed)(Method&))
    : framed_([framed](Method& m) {
        framed(m);
        return m.self;
      }) {}

DVvar* Body::run(const Member& member, Args args) const {
  if (native_) return native_(args);
  Method method(member, args);
  return method.finish(framed_(method));
}

}  // namespace dv
