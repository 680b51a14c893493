#include "platform/fault_injection.h"

#include <csignal>
#include <utility>

namespace dv::platform {
namespace {

FaultInjection* in_force = nullptr;

}  // namespace

FaultInjection::FaultInjection(const FaultPlan& plan) : plan_(plan), outer_(std::exchange(in_force, this)) {}

FaultInjection::~FaultInjection() { in_force = outer_; }

const FaultPlan* FaultInjection::strike(DiskOperations operation) {
  if (in_force == nullptr) return nullptr;
  const FaultPlan& plan = in_force->plan_;
  static constexpr FaultPlan kUnsupported{.error = EOPNOTSUPP};
  if ((plan.refused & operation) != 0) return &kUnsupported;
  if ((plan.operations & operation) == 0) return nullptr;

  const int count = ++in_force->count_;
  const bool due = plan.effect == FaultEffect::fail_rest ? in_force->struck() : count == plan.nth;
  if (!due) return nullptr;
  if (plan.effect == FaultEffect::kill) std::raise(SIGKILL);
  return &plan;
}

}  // namespace dv::platform
