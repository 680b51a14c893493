// What a program can ask about its process and its machine.
#include <algorithm>

#include "builtins/file/find.h"
#include "core/memory/allocator.h"
#include "core/runtime.h"
#include "platform/filesystem.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr int kVersionHundredths = 100;

// The first argument of MEMORY().
enum class MemoryFigure {
  for_texts = 0,
  largest_block = 1,
  for_run = 2,
  address_space = 3,
  expanded = 4,
  total = 101,
  fixed_segments = 102,
  swap = 103,
  conventional = 104,
  expanded_in_use = 105,
};

constexpr int kPlentyOfExpandedMemory = 99999;
constexpr int kUnknownFigure = -1;

int kilobytes(uint64_t bytes) { return static_cast<int>(std::min<uint64_t>(bytes / 1024, INT32_MAX)); }

int memory_figure(MemoryFigure figure) {
  using enum MemoryFigure;
  switch (figure) {
    case for_texts:
    case largest_block:
    case for_run:
    case conventional: return kilobytes(platform::memory_status().available_physical);
    case address_space: return kilobytes(platform::memory_status().available_address_space);
    case total: return kilobytes(platform::memory_status().total_physical);
    case swap: return kilobytes(platform::memory_status().available_swap);
    case expanded: return kPlentyOfExpandedMemory;
    case fixed_segments: return 1;
    case expanded_in_use: return 0;
  }
  return kUnknownFigure;
}

bool can_allocate(size_t bytes) {
  void* block = Mmalloc(bytes, "MEMORY()", ERRTYP_RTE, RP_NEVER);
  if (block == nullptr) return false;
  Mfree(block);
  return true;
}

}  // namespace

// GETENV(cName): the value of an environment variable, or "". The exact name comes before one in another case.
DV_BUILTIN(getenv) { return platform::get_env_ignoring_case(std::string(args.text_or(0, ""))).value_or(""); }
DV_ALIAS(gete, getenv);

// EXECPIDNUM(): the process id.
DV_BUILTIN(execpidnum) {
  const TracedCall traced("execpidnum");
  return platform::process_id();
}

// EXECNAME([lFull]): the name of the running program, or its full path.
DV_BUILTIN(execname) {
  const TracedCall traced("execname");
  const std::string path = platform::program_path();
  if (args.truth_or(0, false)) return vgsFindExeFile(path);
  return platform::split_path(path).name;
}

// NETNAME(): "user@computer".
DV_BUILTIN(netname) { return platform::user_name() + "@" + platform::host_name(); }

// MEMORY([nFigure], [nBytes]): a figure in KB. MEMORY(1, nBytes) is nBytes + 1 if so much can be had, else 0.
DV_BUILTIN(memory) {
  const auto figure = static_cast<MemoryFigure>(args.integer_or(0, 0));
  const int64_t bytes = args.integer_or(1, 0);
  if (figure == MemoryFigure::largest_block && bytes > 0) return can_allocate(bytes) ? bytes + 1 : 0;
  return memory_figure(figure);
}

// VERSION(): the runtime's name and version.
DV_BUILTIN(version) { return format("Durvanta %d.%02d", kVersionHundredths / 100, kVersionHundredths % 100); }

}  // namespace dv
