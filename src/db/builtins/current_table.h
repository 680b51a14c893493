// What the database built-ins have in common: each takes the driver of the current work area and asks it one thing.
#pragma once

#include <array>

#include "core/memory/allocator.h"
#include "core/runtime.h"
#include "db/drivers/area/work_area.h"
#include "db/drivers/dbfidx/direct.h"

namespace dv {

// What a built-in does when the area has no table, before it answers its default: error 322, or nothing.
constexpr WhenUnused kRequired = WhenUnused::report;
constexpr WhenUnused kOptional = WhenUnused::stay_silent;

// The driver of the current area, which stays alive to the end of the scope. NIL when there is none.
class [[nodiscard]] CurrentTable : public DriverLink {
 public:
  explicit CurrentTable(WhenUnused need) : DriverLink(current_area), area_(current_area) {
    if (is_missing()) vgsAreaNotUsed(need, current_area);
  }

  bool is_missing() const { return !is_object(); }
  const WorkArea& area() const { return *area_; }  // when the table is not missing

  // The area's own record of the driver, which nothing assigns to and the link keeps: a message borrows it as self.
  Kept kept() const { return {record()}; }

 private:
  const WorkArea* area_;
};

template <class... A>
Value table_message(WhenUnused need, Value fallback, Name message, A&&... arguments) {
  const CurrentTable table(need);
  return table.is_missing() ? fallback : send(table.kept(), message, std::forward<A>(arguments)...);
}

inline Value table_message_with(WhenUnused need, Value fallback, Name message, Args arguments) {
  const CurrentTable table(need);
  return table.is_missing() ? fallback : send_with(table.kept(), message, arguments);
}

inline Value table_property(Value fallback, Name property) {
  const CurrentTable table(kOptional);
  return table.is_missing() ? fallback : get(table, property);
}

// The member of the current area's common driver for a layer of direct.h that needs no holder of the driver, which
// the member takes as self; null where the built-in must go its usual way, as it does while the allocation log looks
// on.
template <class Member>
DirectCall<Member> current_direct_call(Member CommonDriverMembers::*member) {
  return current_area ? direct_call(*current_area, member, Looking::anyone) : DirectCall<Member>();
}

// The fast layer of direct.h: the common driver's own member answers in place of the message, and its answer is the
// only temporary left behind.
template <class... A>
Value send_direct(const CurrentTable& table, DirectMember CommonDriverMembers::*member, const Name& message,
                  const A&... arguments) {
  const DirectMember direct = direct_member(table.area(), member);
  if (!direct) return send(table.kept(), message, arguments...);
  const int mark = tmpvar_cnt;
  DVvar* with_self[] = {table, Value(arguments)...};
  return keep_call_answer(mark, direct({std::size(with_self), with_self}));
}

// The same with the arguments that a built-in hands on as they are, the first `kMost` of them. The message gets
// them like the member.
template <int kMost>
Value send_direct_with(const CurrentTable& table, DirectMember CommonDriverMembers::*member, const Name& message,
                       Args arguments) {
  const int mark = tmpvar_cnt;
  const DirectMember direct = direct_member(table.area(), member);
  arguments = arguments.first(kMost);
  if (!direct) return keep_result(mark, send_with(table.kept(), message, arguments));
  std::array<DVvar*, kMost + 1> with_self = {table};
  for (int i = 0; i < arguments.count(); ++i) with_self[i + 1] = arguments.vector()[i];
  return keep_call_answer(mark, direct({arguments.count() + 1, with_self.data()}));
}

template <class... A>
Value table_message_direct(WhenUnused need, Value fallback, DirectMember CommonDriverMembers::*member,
                           const Name& message, const A&... arguments) {
  const CurrentTable table(need);
  return table.is_missing() ? fallback : send_direct(table, member, message, arguments...);
}

template <int kMost>
Value table_message_direct_with(WhenUnused need, Value fallback, DirectMember CommonDriverMembers::*member,
                                const Name& message, Args arguments) {
  const CurrentTable table(need);
  return table.is_missing() ? fallback : send_direct_with<kMost>(table, member, message, arguments);
}

// USED()
inline bool table_in_use() { return table_property(false, "used").is_true(); }

// An optional number that is given with another type makes a built-in answer its default.
inline bool is_given_but_no_number(Args args, int index) { return index < args.count() && !args.is_numeric(index); }

}  // namespace dv
