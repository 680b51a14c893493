// varnel2: turns saved literature-search pages into tables and a query.
#include "app/results.h"
#include "app/statements.h"
#include "app/stretches.h"
#include "core/global_setting_ids.h"
#include "core/startup/program.h"

namespace dv::app {
namespace {

// Ctrl+C, answered with Yes, ends a run that made nothing: the runtime's default code of 0 would report success.
constexpr int kExitInterrupted = 4;

}  // namespace

DV_PROGRAM_PROCEDURE(kModuleName, varnel2, 14) {
  set_global_setting(gset::interrupt_exit_code, kExitInterrupted);
  offer_download();
  const int64_t first_page = ask_first_page();
  const WrittenLines written = convert_pages(first_page);
  stop_at_failed_writes();
  set_results_aside();
  create_tables();
  extract_records(first_page, written);
  write_query();
  at(549).clear_all();
  move_results_in();
  return {};
}

}  // namespace dv::app

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv,
                            {.module_name = dv::app::kModuleName,
                             .io_modes = dv::kTerminalMode,
                             .io_initialiser = "_tInitIo",
                             .install_directory = DV_INSTALL_PREFIX,
                             .debugger = true,
                             .terminal_debugger = "_TDEBUGGER"});
}
