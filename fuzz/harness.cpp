#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/startup/program.h"
#include "platform/signals.h"
#include "platform/system.h"

namespace dv::fuzz {
namespace {

enum Edit { kCut = 0, kLengthen = 1, kFillWord = 2, kEditKinds = 16 };  // any other sets one byte

void enter_scratch_folder() {
  static std::string folder = std::filesystem::temp_directory_path() / "durvanta-fuzz-XXXXXX";
  require(mkdtemp(folder.data()) != nullptr, "there is a scratch folder");
  std::filesystem::current_path(folder);
  std::atexit([] { std::filesystem::remove_all(folder); });
}

#ifdef DV_FUZZ_TERMINAL
// The screen is drawn into nothing, at a size that does not change; no key comes but those typed ahead.
constexpr IoMode kIoMode = kTerminalMode;
void prepare_terminal() {
  require(std::freopen("/dev/null", "r", stdin) && std::freopen("/dev/null", "w", stdout), "/dev/null opens");
  for (const auto& [name, value] : {std::pair{"TERM", "xterm"}, {"LINES", "25"}, {"COLUMNS", "80"}}) {
    platform::set_env(name, value);
  }
}
#else
constexpr IoMode kIoMode = kBasicMode;
void prepare_terminal() {}
#endif

void start() {
  enter_scratch_folder();
  prepare_terminal();
  static char name[] = "fuzzer";
  static char* argv[] = {name, nullptr};
  start_runtime(1, argv, {.module_name = name, .io_modes = kIoMode, .core_dump = true});
  platform::on_signal(platform::Signal::interrupt, platform::default_signal_action);
  call("errorblock", vgs_nil_block);
  set_up();
}

}  // namespace

void write_file(const std::string& name, std::string_view bytes) { std::ofstream(name, std::ios::binary) << bytes; }

std::string read_file(const std::string& name) {
  std::ostringstream bytes;
  bytes << std::ifstream(name, std::ios::binary).rdbuf();
  return bytes.str();
}

void require(bool condition, const char* promise) {
  if (condition) return;
  trace("Broken promise: %s\n", promise);
  std::abort();
}

unsigned take_byte(std::string_view& input) {
  if (input.empty()) return 0;
  const auto byte = static_cast<unsigned char>(input.front());
  input.remove_prefix(1);
  return byte;
}

void Specimens::add(const std::string& name) {
  files_.push_back({name, read_file(name)});
  require(!files_.back().sound.empty(), "the specimen was made");
}

void Specimens::damage(std::string_view edits) {
  for (File& file : files_) file.damaged = file.sound;
  while (!edits.empty()) {
    const unsigned choice = take_byte(edits);
    const unsigned low = take_byte(edits);
    std::string& bytes = files_[choice / kEditKinds % files_.size()].damaged;
    const size_t offset = (take_byte(edits) << 8 | low) % (bytes.size() + 1);
    const auto value = static_cast<char>(take_byte(edits));
    switch (choice % kEditKinds) {
      case kCut: bytes.resize(offset); break;
      case kLengthen: bytes.append(low, value); break;
      case kFillWord: bytes.replace(offset, 4, 4, value); break;
      default: bytes.replace(offset, 1, 1, value);
    }
  }
}

void Specimens::write() const {
  for (const File& file : files_) write_file(file.name, file.damaged);
}

void Specimens::require_unchanged() const {
  for (const File& file : files_)
    require(read_file(file.name) == file.damaged, "a file that was only read is unchanged");
}

}  // namespace dv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  [[maybe_unused]] static const bool started = (dv::fuzz::start(), true);
  const dv::Frame frame("fuzzer", "input", dv::kNoLine, {});
  dv::fuzz::try_input({reinterpret_cast<const char*>(data), size});
  return 0;
}
