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

// Columns and rows of the text area are asked of the terminal, each at least 10; what is not given stays.
TEST(ConsoleSize, AsksTheTerminalForTheSizeOfItsTextArea) {
  ScriptSession script({{"{CONSOLESIZE({NIL, NIL, NIL, NIL, 100, 30})[5], CONSOLESIZE()[6]}", "{100, 30}"},
                        {"{a := CONSOLESIZE({-1, -1, -1, -1, 3}), {a[5], a[6], a[7], a[1]}}[2]", "{10, 30, 10, -1}"},
                        {"{CONSOLESIZE({'x'})[5], CONSOLESIZE({})[6], CONSOLESIZE(5)[8]}", "{10, 30, 30}"},
                        {"{oApplic:resize(24, 80), CONSOLESIZE()[5], CONSOLESIZE()[6]}", "{OBJECT, 80, 24}"}},
                       {.rows = 24, .cols = 80, .takes_resize_requests = true});
  EXPECT_TRUE(script.finish());
  EXPECT_NE(script.output().find("\x1B[8;30;100t"), std::string::npos);
  EXPECT_NE(script.output().find("\x1B[8;30;10t"), std::string::npos);
}

// A terminal that refuses leaves the size as it was.
TEST(ConsoleSize, KeepsTheSizeThatARefusingTerminalHas) {
  ScriptSession script({{"CONSOLESIZE({NIL, NIL, NIL, NIL, 100, 30})[5]", "80"}}, {.rows = 24, .cols = 80});
  EXPECT_TRUE(script.finish());
  EXPECT_NE(script.output().find("\x1B[8;30;100t"), std::string::npos);
}

}  // namespace
}  // namespace dv::test
