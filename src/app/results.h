// The tables and the query of a run are made in a folder of their own and moved in when the run has finished, so that
// a run that stops leaves those of the last run as they were.
#pragma once

#include <string>
#include <string_view>

namespace dv::app {

// The name by which the statements make and open a result ("ti" for the table, "wos.txt").
std::string result_file(std::string_view name);

// Makes the folder. From now on an end before `move_results_in` removes it, with what it holds, and the line table.
void set_results_aside();

// Each result replaces the last run's, and the folder goes.
void move_results_in();

}  // namespace dv::app
