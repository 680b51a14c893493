#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

TEST(ConsoleSize, SetModeSucceedsOnlyForTheSizeThatTheTerminalHas) {
  ScriptSession script({{"{CONSOLESIZE()[7], CONSOLESIZE()[8]}", "{100, 30}"},
                        {"{io:setmode(40, 120), io:setmode('30', 100), io:setmode(30, 100)}", "{.F., .F., .T.}"},
                        {"{io:setmode(25, 80), MAXROW(), MAXCOL()}", "{.F., 29, 99}"}},
                       {.rows = 30, .cols = 100});
  EXPECT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
