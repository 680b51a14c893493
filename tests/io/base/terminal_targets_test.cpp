// Every class function and function that the terminal start-up names through EXTERN_T() is there.
#include <gtest/gtest.h>

#include "core/runtime.h"
#include "io/base/io_mode.h"

namespace dv::test {
namespace {

TEST(TerminalTargets, AreAllFunctionsOfTheProgram) {
  EXPECT_TRUE(call("extern_t").is_nil());
  for (const std::string_view target : terminal_targets()) {
    EXPECT_TRUE(call("isfunction", std::string(target)).is_true()) << target;
  }
}

}  // namespace
}  // namespace dv::test
