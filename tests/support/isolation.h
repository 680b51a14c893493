// All tests run in one process as well as one to a process, so no test may leave its mark on the next.
#pragma once

#include <gtest/gtest.h>

namespace dv::test {

// Around every test, puts back the records of settings and state that tests change directly: SET and DV_SET values, the
// global settings array, the lock settings, the language and code pages, the running mode, the last error and
// READVAR(), what runs between statements, the error block, the environment, and the printer head and the basic
// screen's cursor. What a test opens or creates (files, streams, variables) it closes or removes itself, with a scope
// guard.
testing::TestEventListener* state_restorer();

}  // namespace dv::test
