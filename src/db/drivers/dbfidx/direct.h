// The common driver reached without a message: a fast layer for what record loops ask for every record.
//
// Finding a member, and copying the receiver and the arguments for it, cost more than FIELDGET, FIELDPUT, EOF or SKIP
// cost on the table, and are paid again by every DBAPPEND. A driver of the class dbfidx itself, not of a subclass
// that may override them, runs exactly these members; so a built-in may call the member in place of sending the
// message. It passes self first and the arguments that it would send, which the members only read; the result, the
// errors and the task protocol are then the message's. While any trace is on, the messages go the general way, so that
// a trace shows every step as before.
#pragma once

#include "core/runtime.h"
#include "core/trace/trace.h"
#include "db/drivers/area/work_area.h"

namespace dv {

using DirectMember = Value (*)(Args args);  // args[0] is self
// quickfieldget, which a program runs for every field that it reads by name: self, the field variable and lRaw as the
// message gets them, without the list. The caller does not hold self for it: the member keeps what it needs.
using DirectFieldRead = Value (*)(Value self, DVvar* field, Value raw);
// The layer in front of it for a read within a task, as a condition of a walk reads: the field variable, decoded in
// place, or null where quickfieldget must run. It runs nothing and holds nothing; raw changes nothing of such a read.
using FieldReadWithinTask = DVvar* (*)(Value self, DVvar* field);

// The layers in front of fieldget, fieldput, skip and the ACCESS of eof, which a built-in asks before it sends the
// message: each does in place what the message would do, where that runs nothing of the program's, reads no file and
// raises no error, so the caller holds nothing for it. A layer that answers null has done nothing, and the built-in
// then sends the message, as before.
// The field variable, read; which is as given, and null for a value that names no field.
using FieldReadInPlace = DVvar* (*)(Value self, Value which);
// The answer, the field or NIL, for a field named by a number or a text and a value of a type that FIELDPUT takes.
using FieldWriteInPlace = DVvar* (*)(Value self, Value which, Value value);
using StepAtOnce = DVvar* (*)(Value self, int count);  // how far it moved, a new temporary; count is as skip takes it
using FlagRead = bool (*)(Value self);
// The same in front of append: true when it appended the blank record, and false, having done nothing, where the
// message must run.
using AppendAtOnce = bool (*)(Value self);

// The members, as the class registers them.
struct CommonDriverMembers {
  DirectMember fieldget = nullptr;
  DirectMember fieldput = nullptr;
  DirectFieldRead quickfieldget = nullptr;
  FieldReadWithinTask quickfieldget_in_place = nullptr;
  DirectMember quickfieldput =
      nullptr;  // self, the field variable, the value and the options, as the message gets them
  DirectMember skip = nullptr;
  DirectMember append = nullptr;
  DirectMember delete_record = nullptr;  // the message "delete"
  FieldReadInPlace fieldget_in_place = nullptr;
  FieldWriteInPlace fieldput_in_place = nullptr;
  StepAtOnce step_at_once = nullptr;
  FlagRead at_end = nullptr;  // the ACCESS of eof
  AppendAtOnce append_at_once = nullptr;
};
inline CommonDriverMembers common_driver_members;

// The members that `driver` runs, when it is of the class itself; else null. An area keeps them while the driver is
// its own, since an object's class does not change. The first driver of the class that is asked about also settles
// `plain_state_element`, which the members use to find their state.
const CommonDriverMembers* common_members_of(Value driver);

// The member of the area's driver to call in place of the message, or null while anyone of `who` looks on.
template <class Member>
Member direct_member(const WorkArea& area, Member CommonDriverMembers::*member, Looking who = Looking::any_trace) {
  return area.commonMembers && !looks_on(who) ? area.commonMembers->*member : nullptr;
}

// A driver that is there, which no value then stands in for.
class PresentDriver : public Value {
 public:
  explicit PresentDriver(DVvar& driver) : Value(driver) {}
};

// A member of a driver, with the driver, which it gets as self.
template <class Member>
class DirectCall {
 public:
  DirectCall() = default;
  DirectCall(Member member, DVvar& self) : member_(member), self_(&self) {}

  explicit operator bool() const { return member_ != nullptr; }
  template <class... A>
  auto operator()(A... arguments) const {
    return member_(PresentDriver(*self_), arguments...);
  }

 private:
  Member member_ = nullptr;
  DVvar* self_ = nullptr;
};

// `direct_member` with the driver to give it. An area that knows the members holds the driver: it learns them once
// it holds the driver, and forgets them before it lets the driver go.
template <class Member>
DirectCall<Member> direct_call(const WorkArea& area, Member CommonDriverMembers::*member,
                               Looking who = Looking::any_trace) {
  const Member found = direct_member(area, member, who);
  return found ? DirectCall<Member>(found, *area.driverObject) : DirectCall<Member>();
}

}  // namespace dv
