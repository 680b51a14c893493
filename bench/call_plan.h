// A plan of file I/O: the calls that a traced run made on the files of its folder, to be made again by
// bench_io_alone without the work between them.
//
// A line of the plan is one call: its name and its arguments, tab-separated, in the order of the system call, with
// numbers in decimal. A descriptor is the number that the traced run had; -100 is the folder itself. Only sizes of
// reads and writes are kept, not their bytes, and paths are relative to the folder.
#pragma once

#include <cstdint>
#include <filesystem>

namespace dv::bench {

// The calls that the plan may hold, as strace's `-e trace=` list; a name that a system lacks is left out.
inline constexpr const char* kPlannedCalls =
    "trace=?openat,?close,?read,?write,?pread64,?pwrite64,?lseek,?fdatasync,?fsync,?ftruncate,?fchmod,?fcntl,?rename,"
    "?renameat,?renameat2,?unlink,?unlinkat,?mkdir,?rmdir,?statx,?newfstatat,?getdents64,?access";

// Writes to `plan` the calls of `trace` (strace -f -X raw -s 0 with kPlannedCalls) that concern `folder`, the
// traced run's working folder: its files, the descriptors opened on them, and the standard ones. Answers how many.
int64_t write_call_plan(const std::filesystem::path& trace, const std::filesystem::path& folder,
                        const std::filesystem::path& plan);

}  // namespace dv::bench
