// bench_io_alone PLAN: makes the file I/O of a traced run of varnel2 in the current folder, call for call as the plan
// lists it (see call_plan.h), and nothing else: the same opens, reads and writes of the same sizes at the same
// places, locks, syncs, renames and removals. The bytes written are whatever the buffer holds. Prints how many calls
// it made.
//
// The plan is read and decoded whole before the first call, so that only its calls are spread over the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr long kFolderDescriptor = -100;

enum class Kind {
  openat,
  close,
  read,
  write,
  pread64,
  pwrite64,
  getdents64,
  lseek,
  fdatasync,
  fsync,
  ftruncate,
  fchmod,
  fcntl,
  rename,
  renameat2,
  unlink,
  unlinkat,
  mkdir,
  rmdir,
  access,
  statx,
  newfstatat
};

// The calls by their names in the plan, and which of their fields are paths.
struct KindName {
  const char* name;
  Kind kind;
  std::array<bool, 6> is_path = {};
};
constexpr KindName kKinds[] = {
    {"openat", Kind::openat, {false, true}},
    {"close", Kind::close},
    {"read", Kind::read},
    {"write", Kind::write},
    {"pread64", Kind::pread64},
    {"pwrite64", Kind::pwrite64},
    {"getdents64", Kind::getdents64},
    {"lseek", Kind::lseek},
    {"fdatasync", Kind::fdatasync},
    {"fsync", Kind::fsync},
    {"ftruncate", Kind::ftruncate},
    {"fchmod", Kind::fchmod},
    {"fcntl", Kind::fcntl},
    {"rename", Kind::rename, {true, true}},
    {"renameat2", Kind::renameat2, {false, true, false, true}},
    {"unlink", Kind::unlink, {true}},
    {"unlinkat", Kind::unlinkat, {false, true}},
    {"mkdir", Kind::mkdir, {true}},
    {"rmdir", Kind::rmdir, {true}},
    {"access", Kind::access, {true}},
    {"statx", Kind::statx, {false, true}},
    {"newfstatat", Kind::newfstatat, {false, true}},
};

// A call with its fields decoded: numbers, and paths where the call has them.
struct Call {
  Kind kind;
  int count = 0;  // of the fields
  std::array<long, 6> numbers = {};
  std::array<std::string, 6> paths;

  long operator[](int i) const { return numbers.at(i); }
  const char* path(int i) const { return paths.at(i).c_str(); }
};

long number(std::string_view field) {
  long value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) {
    throw std::runtime_error("not a number in the plan: " + std::string(field));
  }
  return value;
}

Call decoded(std::string_view line) {
  const std::string_view name = line.substr(0, line.find('\t'));
  const KindName* known = nullptr;
  for (const KindName& k : kKinds) known = name == k.name ? &k : known;
  if (!known) throw std::runtime_error("a call that cannot be made again: " + std::string(name));
  Call call{known->kind};
  for (size_t at = name.size(); at < line.size(); ++call.count) {
    const size_t next = std::min(line.find('\t', at + 1), line.size());
    const std::string_view field = line.substr(at + 1, next - at - 1);
    if (call.count == std::ssize(call.numbers)) throw std::runtime_error("too many fields: " + std::string(line));
    if (known->is_path[call.count]) {
      call.paths[call.count] = field;
    } else {
      call.numbers[call.count] = number(field);
    }
    at = next;
  }
  return call;
}

std::vector<Call> read_plan(const char* file) {
  std::ifstream plan(file);
  if (!plan) throw std::runtime_error(std::string("cannot read ") + file);
  std::vector<Call> calls;
  for (std::string line; std::getline(plan, line);) calls.push_back(decoded(line));
  return calls;
}

bool moves_bytes(Kind kind) {
  return kind == Kind::read || kind == Kind::write || kind == Kind::pread64 || kind == Kind::pwrite64 ||
         kind == Kind::getdents64;
}

// The calls whose first field is a descriptor; the others name paths in the current folder.
bool takes_descriptor(Kind kind) {
  return kind != Kind::rename && kind != Kind::unlink && kind != Kind::access && kind != Kind::mkdir &&
         kind != Kind::rmdir;
}

class Replay {
 public:
  explicit Replay(const std::vector<Call>& calls) {
    size_t largest = 0;
    for (const Call& call : calls) {
      if (moves_bytes(call.kind)) largest = std::max(largest, static_cast<size_t>(call[1]));
    }
    bytes_.assign(largest, ' ');
  }

  // A call may fail, as it may have failed in the traced run: what it answers is not looked at.
  void make(const Call& call) {
    const int fd = takes_descriptor(call.kind) ? descriptor(call[0]) : AT_FDCWD;
    char* const bytes = bytes_.data();
    switch (call.kind) {
      case Kind::openat: {
        const int opened = openat(fd, call.path(1), static_cast<int>(call[2]), static_cast<mode_t>(call[3]));
        if (call[4] >= 0) descriptors_[call[4]] = opened;
        break;
      }
      case Kind::close:
        close(fd);
        descriptors_.erase(call[0]);
        break;
      case Kind::read: discard(read(fd, bytes, size(call[1]))); break;
      case Kind::write: discard(write(fd, bytes, size(call[1]))); break;
      case Kind::pread64: discard(pread(fd, bytes, size(call[1]), call[2])); break;
      case Kind::pwrite64: discard(pwrite(fd, bytes, size(call[1]), call[2])); break;
      case Kind::getdents64: discard(syscall(SYS_getdents64, fd, bytes, size(call[1]))); break;
      case Kind::lseek: lseek(fd, call[1], static_cast<int>(call[2])); break;
      case Kind::fdatasync: fdatasync(fd); break;
      case Kind::fsync: fsync(fd); break;
      case Kind::ftruncate: discard(ftruncate(fd, call[1])); break;
      case Kind::fchmod: fchmod(fd, static_cast<mode_t>(call[1])); break;
      case Kind::fcntl: fcntl_call(fd, call); break;
      case Kind::rename: rename(call.path(0), call.path(1)); break;
      case Kind::renameat2:
        renameat2(fd, call.path(1), descriptor(call[2]), call.path(3), static_cast<unsigned>(call[4]));
        break;
      case Kind::unlink: unlink(call.path(0)); break;
      case Kind::unlinkat: unlinkat(fd, call.path(1), static_cast<int>(call[2])); break;
      case Kind::mkdir: mkdir(call.path(0), static_cast<mode_t>(call[1])); break;
      case Kind::rmdir: rmdir(call.path(0)); break;
      case Kind::access: access(call.path(0), static_cast<int>(call[1])); break;
      case Kind::statx: {
        struct statx status {};
        statx(fd, call.path(1), static_cast<int>(call[2]), static_cast<unsigned>(call[3]), &status);
        break;
      }
      case Kind::newfstatat: {
        struct stat status {};
        fstatat(fd, call.path(1), &status, static_cast<int>(call[2]));
        break;
      }
    }
  }

 private:
  // fcntl(fd, command, argument), or a lock: fcntl(fd, command, type, whence, start, length).
  static void fcntl_call(int fd, const Call& call) {
    const int command = static_cast<int>(call[1]);
    if (call.count == 3) {
      fcntl(fd, command, call[2]);
      return;
    }
    struct flock lock {};
    lock.l_type = static_cast<short>(call[2]);
    lock.l_whence = static_cast<short>(call[3]);
    lock.l_start = call[4];
    lock.l_len = call[5];
    fcntl(fd, command, &lock);
  }

  int descriptor(long traced) const {
    if (traced == kFolderDescriptor) return AT_FDCWD;
    const auto found = descriptors_.find(traced);
    return found != descriptors_.end() ? found->second : static_cast<int>(traced);
  }

  static size_t size(long n) { return static_cast<size_t>(n); }
  static void discard(ssize_t) {}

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
