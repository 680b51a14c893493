// Printing, through the system's `lp`. It is started by argument vector, so no name or title meets a shell.
#pragma once

#include <string>
#include <string_view>

#include "platform/stream.h"

namespace dv::platform {

struct PrintJob {
  std::string printer;  // empty: the default printer
  std::string title;    // empty: none
  bool raw = false;     // pass the bytes to the printer unfiltered
};

// The job is queued when the stream closes, and that fails if `lp` does. Opening fails with ENOENT without `lp`.
Result<Stream> open_print_job(const PrintJob& job);
// One whole job: ENOENT without `lp`, EIO when it fails.
Status print(const PrintJob& job, std::string_view data);

// PRN, LPT, LPT1 to LPT9 and COM1 to COM9, in upper case, with or without a closing ":".
bool is_device_name(std::string_view name);
// A printer port is a raw job on the default printer; COMn is the n-th serial port. No file is ever created.
Result<Stream> open_device(std::string_view name);

}  // namespace dv::platform
