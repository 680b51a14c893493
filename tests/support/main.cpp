#include <gtest/gtest.h>

#include "core/link/linker.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  dv::_init_ftab();
  return RUN_ALL_TESTS();
}
