// Runs expressions in terminal mode (see terminal_programs/terminal_script.cpp).
//
//   ScriptSession script({{"SETPOS(2, 3)"}, {"INKEY(0)", "97"}, {"ROW()", "2"}});
//   script.type("a");
//   ASSERT_TRUE(script.finish());
#pragma once

#include "terminal/support/terminal_session.h"

namespace dv::test {

struct Step {
  std::string expression;
  std::string expected = "-";  // in the notation of the .cases tables
};

class ScriptSession : public TerminalSession {
 public:
  explicit ScriptSession(std::vector<Step> steps, const TerminalOptions& options = {},
                         const std::vector<std::string>& runtime_options = {});

  // Waits for the last step and checks each result. The screen is then complete; one more key ends the program.
  Result finish();

 private:
  std::vector<Step> steps_;
};

}  // namespace dv::test
