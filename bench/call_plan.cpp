#include "call_plan.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dv::bench {
namespace {

constexpr int64_t kFolderDescriptor = -100;  // AT_FDCWD
constexpr int64_t kStandardDescriptors = 3;

struct Call {
  std::string name;
  std::vector<std::string> arguments;
  int64_t result = 0;
};

int64_t number(std::string_view text) {
  if (!text.empty() && text.front() == '|') text.remove_prefix(1);  // statx prints a flag word of no name so
  if (text.empty()) return 0;
  const std::string digits(text);
  size_t used = 0;
  const int64_t value = std::stoll(digits, &used, 0);
  if (used != digits.size()) throw std::runtime_error("not a number in the trace: " + digits);
  return value;
}

// A quoted path as strace prints it: with backslash escapes, octal for bytes that cannot be shown.
std::string unquoted(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    throw std::runtime_error("not a path in the trace: " + std::string(text));
  }
  std::string path;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      c = text[++i];
      if (c >= '0' && c <= '7') {
        int code = 0;
        for (int digits = 0; digits < 3 && text[i] >= '0' && text[i] <= '7'; ++digits)
          code = code * 8 + text[i++] - '0';
        --i;
        c = static_cast<char>(code);
      } else if (c == 'n') {
        c = '\n';
      } else if (c == 't') {
        c = '\t';
      }
    }
    path += c;
  }
  if (path.find_first_of("\t\n") != std::string::npos) throw std::runtime_error("a path that the plan cannot hold");
  return path;
}

// "PID name(arguments) = result ...", with the arguments split where strace separates them: outside strings,
// structures and arrays. Nothing for the notes of signals and exits.
std::optional<Call> parsed(std::string_view line) {
  line.remove_prefix(std::min(line.find(' '), line.size()));
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  const size_t open = line.find('(');
  if (open == std::string_view::npos || line.starts_with("+++") || line.starts_with("---")) return std::nullopt;
  if (line.find("<unfinished") != std::string_view::npos || line.find("resumed>") != std::string_view::npos) {
    throw std::runtime_error("a call interrupted in the trace: plan a program of one thread");
  }
  Call call{std::string(line.substr(0, open)), {}};
  std::string argument;
  int depth = 0;
  bool quoted = false;
  size_t i = open + 1;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      argument += c;
      if (c == '\\') {
        argument += line[++i];
      } else if (c == '"') {
        quoted = false;
      }
      continue;
    }
    if (c == ')' && depth == 0) break;
    if (c == ',' && depth == 0) {
      call.arguments.push_back(std::exchange(argument, {}));
      continue;
    }
    if (c == ' ' && argument.empty()) continue;
    quoted = c == '"';
    depth += (c == '{' || c == '[') - (c == '}' || c == ']');
    argument += c;
  }
  if (!argument.empty() || !call.arguments.empty()) call.arguments.push_back(argument);
  const size_t equals = line.find("= ", i);
  if (equals == std::string_view::npos) throw std::runtime_error("no result in the trace: " + std::string(line));
  std::string_view result = line.substr(equals + 2);
  call.result = number(result.substr(0, result.find(' ')));
  return call;
}

// A member of a structure that strace printed, such as l_start=100.
int64_t member(std::string_view structure, std::string_view name) {
  const size_t at = structure.find(std::string(name) + "=");
  if (at == std::string_view::npos) throw std::runtime_error("no " + std::string(name) + " in the trace");
  std::string_view value = structure.substr(at + name.size() + 1);
  return number(value.substr(0, value.find_first_of(",}")));
}

bool is_lock_command(int64_t command) {
  constexpr int64_t kLockCommands[] = {5, 6, 7, 36, 37, 38};  // F_GETLK, F_SETLK, F_SETLKW and their OFD forms
  return std::ranges::find(kLockCommands, command) != std::end(kLockCommands);
}

class Planner {
 public:
  Planner(const std::filesystem::path& folder, std::ofstream& plan) : folder_(folder.string()), plan_(plan) {}

  void add(const Call& call) {
    const std::string& name = call.name;
    const auto& a = call.arguments;
    if (name == "openat") {
      const std::optional<std::string> path = place(a.at(0), a.at(1));
      if (!path) return forget(call.result);
      write(name, a.at(0), *path, number(a.at(2)), a.size() > 3 ? number(a[3]) : 0, call.result);
      if (call.result >= 0) open_.insert(call.result);
    } else if (name == "close") {
      if (!is_open(a.at(0))) return;
      write(name, a[0]);
      forget(number(a[0]));
    } else if (name == "rename" || name == "unlink" || name == "access" || name == "mkdir" || name == "rmdir") {
      std::vector<std::string> paths;
      for (size_t i = 0; i < (name == "rename" ? 2 : 1); ++i) {
        const std::optional<std::string> path = place(std::to_string(kFolderDescriptor), a.at(i));
        if (!path) return;
        paths.push_back(*path);
      }
      if (name == "rename") return write(name, paths[0], paths[1]);
      write(name, paths[0], name == "access" || name == "mkdir" ? number(a.at(1)) : 0);
    } else if (name == "renameat" || name == "renameat2") {
      // renameat is renameat2 without flags.
      const std::optional<std::string> from = place(a.at(0), a.at(1)), to = place(a.at(2), a.at(3));
      if (from && to) write("renameat2", a[0], *from, a[2], *to, name == "renameat" ? 0 : number(a.at(4)));
    } else if (name == "unlinkat") {
      if (const std::optional<std::string> path = place(a.at(0), a.at(1))) write(name, a[0], *path, number(a.at(2)));
    } else if (name == "statx" || name == "newfstatat") {
      const std::optional<std::string> path = place(a.at(0), a.at(1));
      if (!path) return;
      if (name == "statx") return write(name, a[0], *path, number(a.at(2)), number(a.at(3)));
      write(name, a[0], *path, number(a.at(3)));
    } else if (!a.empty() && is_open(a[0])) {
      add_on_descriptor(call);
    }
  }

  int64_t calls() const { return calls_; }

 private:
  void add_on_descriptor(const Call& call) {
    const std::string& name = call.name;
    const auto& a = call.arguments;
    if (name == "read" || name == "write" || name == "getdents64") {
      write(name, a[0], number(a.at(2)));
    } else if (name == "pread64" || name == "pwrite64") {
      write(name, a[0], number(a.at(2)), number(a.at(3)));
    } else if (name == "lseek" || name == "ftruncate" || name == "fchmod") {
      if (name == "lseek") return write(name, a[0], number(a.at(1)), number(a.at(2)));
      write(name, a[0], number(a.at(1)));
    } else if (name == "fdatasync" || name == "fsync") {
      write(name, a[0]);
    } else if (name == "fcntl") {
      const int64_t command = number(a.at(1));
      if (!is_lock_command(command)) return write(name, a[0], command, a.size() > 2 ? number(a[2]) : 0);
      const std::string& lock = a.at(2);
      write(name, a[0], command, member(lock, "l_type"), member(lock, "l_whence"), member(lock, "l_start"),
            member(lock, "l_len"));
    }
  }

  // The path relative to the folder, when the call concerns the folder.
  std::optional<std::string> place(const std::string& descriptor, const std::string& quoted) const {
    std::string path = unquoted(quoted);
    if (path.starts_with('/')) {
      if (path == folder_) return ".";
      if (!path.starts_with(folder_ + "/")) return std::nullopt;
      const std::string inside = path.substr(folder_.size() + 1);
      return inside.empty() ? "." : inside;
    }
    if (number(descriptor) != kFolderDescriptor && !is_open(descriptor)) return std::nullopt;
    return path;
  }

  bool is_open(const std::string& descriptor) const {
    const int64_t n = number(descriptor);
    return (n >= 0 && n < kStandardDescriptors) || open_.contains(n);
  }
  void forget(int64_t descriptor) { open_.erase(descriptor); }

  template <class... A>
  void write(const std::string& name, const A&... fields) {
    plan_ << name;
    ((plan_ << '\t' << fields), ...);
    plan_ << '\n';
    ++calls_;
  }

  std::string folder_;
  std::ofstream& plan_;
  std::set<int64_t> open_;
  int64_t calls_ = 0;
};

}  // namespace

int64_t write_call_plan(const std::filesystem::path& trace, const std::filesystem::path& folder,
                        const std::filesystem::path& plan) {
  std::ifstream calls(trace);
  std::ofstream planned(plan);
  Planner planner(std::filesystem::canonical(folder), planned);
  for (std::string line; std::getline(calls, line);) {
    if (const std::optional<Call> call = parsed(line)) planner.add(*call);
  }
  if (!calls.eof() || !planned.flush()) throw std::runtime_error("cannot plan the calls of " + trace.string());
  return planner.calls();
}

}  // namespace dv::bench
