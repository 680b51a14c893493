// What the files of start-up and shut-down share.
#pragma once

#include <span>

#include "core/trace/trace.h"
#include "core/util/format.h"

namespace dv {

using CommandLine = std::span<char* const>;

inline constexpr TraceBits kTraceSteps = kTraceCalls | kTraceArguments;
inline constexpr TraceBits kTraceQuit = mask1(0x00080000) | mask2(0x00080000);

inline void trace_step(const char* step, TraceBits bits = kTraceSteps, SourceLine where = SourceLine::here()) {
  DV_TRACE(bits, "%s %s/%d -> %s\n", vgs_timestr(), where.file_name(), where.line, step);
}

struct RuntimeOptions {
  bool show_version = false;
  CommandLine program_arguments;  // what follows the runtime's own
};

// Carries out the options that the runtime takes from the front of the command line.
RuntimeOptions read_runtime_options(CommandLine command_line);

// From an empty process to a running i/o mode. A failure ends the process.
void vgs_init(CommandLine command_line);

}  // namespace dv
