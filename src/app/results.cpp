#include "app/results.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "app/failure.h"
#include "core/file/names.h"
#include "core/runtime.h"
#include "platform/filesystem.h"
#include "platform/system.h"

namespace dv::app {
namespace {

constexpr std::string_view kResultsFolder = "varnel2.new";
constexpr const char* kResults[] = {"ti.dbf", "ti.dbt", "au.dbf", "mh.dbf", "wos.txt"};
constexpr const char* kLineTable = "data.dbf";

// Translated when the folder is made: the end of a failed run may come from a signal, and then nothing may allocate.
struct Paths {
  std::string folder, line_table;
  std::vector<std::string> made, final;
};
Paths paths;
bool finished = false;

void discard_unfinished_run() {
  if (finished) return;
  for (const std::string& made : paths.made) (void)platform::remove_file(made);
  (void)platform::remove_folder(paths.folder);
  (void)platform::remove_file(paths.line_table);
}

}  // namespace

std::string result_file(std::string_view name) { return std::string(kResultsFolder) + "/" + std::string(name); }

void set_results_aside() {
  paths.folder = vgs_pathname(kResultsFolder);
  paths.line_table = vgs_pathname(kLineTable);
  for (const char* result : kResults) {
    paths.made.push_back(vgs_pathname(result_file(result)));
    paths.final.push_back(vgs_pathname(result));
  }
  const platform::Status made = platform::make_folder(paths.folder);
  if (!made && !(made.error() == EEXIST && platform::is_folder(paths.folder))) {
    fail(format("cannot create the folder %s: %s", paths.folder.c_str(), platform::error_text(made.error()).c_str()));
  }
  std::atexit(discard_unfinished_run);
  platform::at_immediate_exit(discard_unfinished_run);
}

void move_results_in() {
  // Something other than a file in a result's place would stop the moves halfway, with the results before it replaced.
  for (const std::string& result : paths.final) {
    const auto info = platform::file_info(result);
    if (info && !info->is_regular()) {
      fail(format("cannot replace %s: %s", result.c_str(), platform::error_text(platform::kNotRegularFile).c_str()));
    }
  }
  for (size_t i = 0; i < paths.made.size(); ++i) {
    const platform::Status moved = platform::rename_file(paths.made[i], paths.final[i], platform::Replace::yes);
    if (!moved) {
      fail(format("cannot move %s to %s: %s", paths.made[i].c_str(), paths.final[i].c_str(),
                  platform::error_text(moved.error()).c_str()));
    }
  }
  finished = true;
  (void)platform::remove_folder(paths.folder);
}

}  // namespace dv::app
