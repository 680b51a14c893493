// Lets a test make the n-th change to the disk go wrong. It reaches Handle, File and the calls of filesystem.h, but not
// the standard streams or a buffered Stream.
//
//   for (int n = 1;; ++n) {
//     FaultInjection fault({.operations = kWrites | kSyncs, .nth = n});
//     ... do the work, check what is on the disk ...
//     if (!fault.struck()) break;
//   }
#pragma once

#include <cerrno>

namespace dv::platform {

enum DiskOperations : unsigned {
  kWrites = 1U << 0,
  kSyncs = 1U << 1,
  kRenames = 1U << 2,
  kTruncates = 1U << 3,
  kRemovals = 1U << 4,
  kReservations = 1U << 5,  // of room on the disk for bytes still to be written
  kAllDiskOperations = kWrites | kSyncs | kRenames | kTruncates | kRemovals | kReservations,
};

enum class FaultEffect {
  fail,       // that one operation does nothing and fails
  fail_rest,  // so do all the chosen operations after it, as on a full disk
  tear,       // as `fail`, but a write gets half its bytes out first
  kill,       // the process dies of SIGKILL just before the operation
};

struct FaultPlan {
  unsigned operations = kAllDiskOperations;
  int nth = 1;  // counted from 1 over the chosen operations together; 0 only counts
  FaultEffect effect = FaultEffect::fail;
  int error = ENOSPC;
  unsigned refused = 0;  // operations that fail every time, uncounted, as on a file system that cannot do them
};

// The plan is in force while this lives, also in forked children. An inner one suspends an outer one.
class FaultInjection {
 public:
  explicit FaultInjection(const FaultPlan& plan);
  FaultInjection(const FaultInjection&) = delete;
  FaultInjection& operator=(const FaultInjection&) = delete;
  ~FaultInjection();

  // How many of the chosen operations were attempted.
  int count() const { return count_; }
  bool struck() const { return plan_.nth > 0 && count_ >= plan_.nth; }

  // Called by this layer before each operation: answers the plan when the operation is to fail.
  static const FaultPlan* strike(DiskOperations operation);

 private:
  FaultPlan plan_;
  int count_ = 0;
  FaultInjection* outer_;
};

}  // namespace dv::platform
