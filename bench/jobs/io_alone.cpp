// bench_io_alone PLAN: makes the file I/O of a traced run of varnel2 in the current folder, call for call as the plan
// lists it (see call_plan.h), and nothing else: the same opens, reads and writes of the same sizes at the same
// places, locks, syncs, renames and removals. The bytes written are blanks. Prints how many calls it made.
//
// The plan is read whole before the first call, so that only its calls are spread over the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long kFolderDescriptor = -100;

struct Call {
  std::string name;
  std::vector<std::string> fields;

  long number(size_t i) const { return std::stol(fields.at(i), nullptr, 0); }
  const char* path(size_t i) const { return fields.at(i).c_str(); }
};

std::vector<Call> read_plan(const char* file) {
  std::ifstream plan(file);
  if (!plan) throw std::runtime_error(std::string("cannot read ") + file);
  std::vector<Call> calls;
  for (std::string line; std::getline(plan, line);) {
    std::istringstream fields(line);
    Call call;
    std::getline(fields, call.name, '\t');
    for (std::string field; std::getline(fields, field, '\t');) call.fields.push_back(field);
    calls.push_back(std::move(call));
  }
  return calls;
}

class Replay {
 public:
  explicit Replay(const std::vector<Call>& calls) {
    size_t largest = 0;
    for (const Call& call : calls) {
      if (call.name == "read" || call.name == "write" || call.name == "pread64" || call.name == "pwrite64" ||
          call.name == "getdents64") {
        largest = std::max(largest, static_cast<size_t>(call.number(1)));
      }
    }
    bytes_.assign(largest, ' ');
  }

  void make(const Call& call) {
    const std::string& name = call.name;
    if (name == "openat") {
      const int opened = openat(descriptor(call.number(0)), call.path(1), static_cast<int>(call.number(2)),
                                static_cast<mode_t>(call.number(3)));
      if (call.number(4) >= 0) descriptors_[call.number(4)] = opened;
    } else if (name == "close") {
      close(descriptor(call.number(0)));
      descriptors_.erase(call.number(0));
    } else if (name == "read") {
      discard(read(descriptor(call.number(0)), bytes_.data(), size(call, 1)));
    } else if (name == "write") {
      discard(write(descriptor(call.number(0)), bytes_.data(), size(call, 1)));
    } else if (name == "pread64") {
      discard(pread(descriptor(call.number(0)), bytes_.data(), size(call, 1), call.number(2)));
    } else if (name == "pwrite64") {
      discard(pwrite(descriptor(call.number(0)), bytes_.data(), size(call, 1), call.number(2)));
    } else if (name == "getdents64") {
      discard(syscall(SYS_getdents64, descriptor(call.number(0)), bytes_.data(), size(call, 1)));
    } else {
      make_other(call);
    }
  }

 private:
  void make_other(const Call& call) {
    const std::string& name = call.name;
    if (name == "lseek") {
      lseek(descriptor(call.number(0)), call.number(1), static_cast<int>(call.number(2)));
    } else if (name == "fdatasync") {
      fdatasync(descriptor(call.number(0)));
    } else if (name == "fsync") {
      fsync(descriptor(call.number(0)));
    } else if (name == "ftruncate") {
      discard(ftruncate(descriptor(call.number(0)), call.number(1)));
    } else if (name == "fchmod") {
      fchmod(descriptor(call.number(0)), static_cast<mode_t>(call.number(1)));
    } else if (name == "fcntl") {
      fcntl_call(call);
    } else if (name == "rename") {
      rename(call.path(0), call.path(1));
    } else if (name == "renameat2") {
      renameat2(descriptor(call.number(0)), call.path(1), descriptor(call.number(2)), call.path(3),
                static_cast<unsigned>(call.number(4)));
    } else if (name == "unlink") {
      unlink(call.path(0));
    } else if (name == "access") {
      access(call.path(0), static_cast<int>(call.number(1)));
    } else if (name == "statx") {
      struct statx status {};
      statx(descriptor(call.number(0)), call.path(1), static_cast<int>(call.number(2)),
            static_cast<unsigned>(call.number(3)), &status);
    } else if (name == "newfstatat") {
      struct stat status {};
      fstatat(descriptor(call.number(0)), call.path(1), &status, static_cast<int>(call.number(2)));
    } else {
      throw std::runtime_error("a call that cannot be made again: " + name);
    }
  }

  void fcntl_call(const Call& call) {
    const int command = static_cast<int>(call.number(1));
    if (call.fields.size() == 3) {
      fcntl(descriptor(call.number(0)), command, call.number(2));
      return;
    }
    struct flock lock {};
    lock.l_type = static_cast<short>(call.number(2));
    lock.l_whence = static_cast<short>(call.number(3));
    lock.l_start = call.number(4);
    lock.l_len = call.number(5);
    fcntl(descriptor(call.number(0)), command, &lock);
  }

  int descriptor(long traced) const {
    if (traced == kFolderDescriptor) return AT_FDCWD;
    const auto found = descriptors_.find(traced);
    return found != descriptors_.end() ? found->second : static_cast<int>(traced);
  }

  static size_t size(const Call& call, size_t i) { return static_cast<size_t>(call.number(i)); }
  static void discard(ssize_t) {}  // a call may fail as it failed in the traced run

  std::vector<char> bytes_;
  std::map<long, int> descriptors_;
};

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 2) throw std::runtime_error("usage: bench_io_alone PLAN");
  const std::vector<Call> calls = read_plan(argv[1]);
  Replay replay(calls);
  for (const Call& call : calls) replay.make(call);
  std::printf("=%zu=\n", calls.size());
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  std::fprintf(stderr, "bench_io_alone: %s\n", error.what());
  return EXIT_FAILURE;
}
