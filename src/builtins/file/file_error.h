#pragma once

namespace dv {

// FERROR(): 0, the system's error number of the last low-level file call, or one of the codes below.
inline int file_error = 0;

enum FileErrorCode : int {
  kFileErrorEndOfFile = -1,
  kFileErrorBadName = 1,
  kFileErrorBadHandle = 6,
  kFileErrorSameFile = 35,
};

// What the low-level file functions answer for a failure.
inline constexpr int kFileCallFailed = -1;

}  // namespace dv
