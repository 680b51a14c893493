#include "forms/browse/record_lock.h"

namespace dv::browse {
namespace {

bool is_locked_already(int record) {
  if (call("isdbflock").is_true()) return true;
  for (const Var locked : call("dbrlocklist").elements()) {
    if (locked.integer_or(0) == record) return true;
  }
  return false;
}

}  // namespace

RecordLock::RecordLock() {
  if (!call("used").is_true() || call("isdbexcl").is_true()) return;
  table_ = call("dbobject");
  record_ = call("recno").integer_or(0);
  if (is_locked_already(record_)) return;
  // The driver's own message locks one more record without releasing the others.
  taken_ = held_ = send(table_, "rlock", record_).is_true();
  if (!held_) tell_record_is_locked(record_);
}

void RecordLock::release() {
  if (std::exchange(taken_, false)) send(table_, "unlock", record_);
}

RecordLock::~RecordLock() {
  without_break([this] { release(); });
}

void tell_record_is_locked(int record) {
  call("alert", "Record " + std::to_string(record) + " is in use by another process;the change was not saved");
}

}  // namespace dv::browse
