// What the opening and closing of frames write to the trace.
#pragma once

#include "core/frame/frame.h"
#include "core/trace/dump.h"
#include "core/trace/trace.h"

namespace dv {

void trace_exit(const proc_frame& frame);

inline void trace_temporaries() {
  if (kTraceTemporaries.on()) vgsDumpTmpVars();
}

}  // namespace dv
