#include "builtins/file/find.h"

#include <vector>

#include "core/file/names.h"
#include "core/runtime.h"
#include "platform/filesystem.h"
#include "platform/process.h"

namespace dv {
namespace {

constexpr std::string_view kProgramExtension = ".exe";

bool has_extension(std::string_view name) {
  return name.size() >= kProgramExtension.size() && name.rfind('.') == name.size() - kProgramExtension.size();
}

std::string program_at(const std::string& name, bool (*qualifies)(const std::string&)) {
  std::string path = vgsExeAbsPath(name);
  if (qualifies(path)) return path;
  if (has_extension(path)) return "";
  path += kProgramExtension;
  return platform::is_regular_file(path) ? path : "";
}

}  // namespace

bool vgsFileExists(const std::string& path) { return platform::exists(path); }

std::string vgsExeAbsPath(std::string_view name) {
  if (name.empty()) return "";
  std::string path = vgs_abspath(std::string(name) + "/");
  if (path.size() > 1) path.pop_back();
  return path;
}

std::string vgsFindExeFile(std::string_view name) {
  const std::string program = vgs_drivesubst(name);
  if (program.empty()) return "";
  if (has_directory(program)) return program_at(program, platform::is_executable);

  std::vector<std::string> directories = platform::search_path();
  directories.insert(directories.begin(), ".");
  for (const std::string& directory : directories) {
    std::string path = program_at(platform::join_path(directory, program), platform::is_regular_file);
    if (!path.empty()) return path;
  }
  return "";
}

// FILE(cName, [lSearch]): whether there is such a file; with lSearch .F., under exactly that name.
DV_BUILTIN(file) {
  const TracedCall traced("file");
  const std::string name(args.text_or(0, ""));
  if (name.empty()) return false;
  return args.logical_or(1, true) ? !vgs_findfile(name).empty() : vgsFileExists(name);
}

// FINDEXEFIL(cName): the full path of a program, or "".
DV_BUILTIN(findexefil) { return vgsFindExeFile(args.text_or(0, "")); }

// TEMPFILENAME([cDir], [cPrefix], [cExt]): a name that no file has yet.
DV_BUILTIN(tempfilename) {
  const TracedCall traced("tempfilename");
  return vgs_tempnam(args.text_or(0, ""), args.text_or(1, ""), args.text_or(2, ""));
}

}  // namespace dv
