// The common driver reached without a message: a fast layer for what record loops ask for every record.
//
// Finding a member, and copying the receiver and the arguments for it, cost more than FIELDGET, EOF or SKIP cost on
// the table. A driver of the class dbfidx itself, not of a subclass that may override them, runs exactly these
// members; so a built-in may call the member in place of sending the message. It passes self first and the arguments
// that it would send, which the members only read; the result, the errors and the task protocol are then the
// message's. While any trace is on, the messages go the general way, so that a trace shows every step as before.
#pragma once

#include "core/runtime.h"
#include "core/trace/trace.h"

namespace dv {

using DirectMember = Value (*)(Args args);  // args[0] is self

// The members, as the class registers them.
struct CommonDriverMembers {
  DirectMember fieldget = nullptr;
  DirectMember quickfieldget = nullptr;  // args[1] is the field variable
  DirectMember skip = nullptr;
  DirectMember eof = nullptr;  // the ACCESS of the property
};
inline CommonDriverMembers common_driver_members;

// The member of `driver` to call in place of the message, or null.
DirectMember direct_member(Value driver, DirectMember CommonDriverMembers::*member);

// The same in two halves, for a caller that keeps the member for a driver, whose class does not change: the member
// that a driver of its class runs, or null; and that member while no trace is on.
DirectMember class_member(Value driver, DirectMember CommonDriverMembers::*member);
inline DirectMember untraced(DirectMember member) { return kTraceAnyMask.on() ? nullptr : member; }

}  // namespace dv
