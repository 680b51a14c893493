// Edits the file "memo" of its folder with MEMOEDIT() in rows 2 to 11, columns 10 to 49, with lines of 20 bytes, and
// writes what MEMOEDIT() answered to the file "edited". With the argument "watched", a user function writes the modes
// that it is called with to the file "modes" and answers as the file "answers" says, one number a line (0 after
// the last). With "viewed", the text is only viewed.
#include <fstream>
#include <sstream>

#include "core/runtime.h"
#include "core/startup/program.h"

namespace dv {
namespace {

constexpr int kLineLength = 20;

std::string contents_of(const std::string& name) {
  std::ostringstream bytes;
  bytes << std::ifstream(name, std::ios::binary).rdbuf();
  return bytes.str();
}

}  // namespace

DV_PROGRAM_PROCEDURE("memo", watcher, 10) {
  static std::string modes;
  static std::istringstream answers(contents_of("answers"));
  modes += std::to_string(frame.param(0).integer()) + " ";
  std::ofstream("modes") << modes;
  int answer = 0;
  return answers >> answer ? answer : 0;
}

DV_PROGRAM_PROCEDURE("memo", main, 1) {
  const std::string how = std::string(frame.args.text_or(0, ""));
  const Value user_function = how == "watched" ? Value("watcher") : Value();
  const Value edited =
      call("memoedit", contents_of("memo"), 2, 10, 11, 49, how != "viewed", user_function, kLineLength);
  std::ofstream("edited", std::ios::binary) << edited.text_or("(no text)");
  return {};
}

}  // namespace dv

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv, {.module_name = "memo", .io_modes = dv::kTerminalMode});
}
