// varnel2: turns saved literature-search pages into tables and a query.
#include "app/results.h"
#include "app/statements.h"
#include "app/stretches.h"
#include "core/startup/program.h"

namespace dv::app {

DV_PROGRAM_PROCEDURE(kModuleName, varnel2, 14) {
  offer_download();
  const int64_t first_page = ask_first_page();
  convert_pages(first_page);
  stop_at_failed_writes();
  set_results_aside();
  create_tables();
  extract_records(first_page);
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
