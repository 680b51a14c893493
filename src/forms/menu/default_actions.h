// What the items of the default application menu do. Each is the body of a block of the item and its id.
// Most first look for a variable `_menu_...` that holds a block, and then leave the work to that.
#pragma once

#include "core/runtime.h"

namespace dv::menu {

enum DefaultItemId : int {
  kAutomaticId = 0,
  kNewId = 1001,
  kOpenId = 1002,
  kCloseId = 1003,
  kSaveId = 1006,
  kContextHelpId = 9001,
  kAboutId = 9002,
  kAboutRuntimeId = 9003,
  kSubWindowsId = 9500,
  kMainWindowId = 9501,
  kLastSubWindowId = 9699,
  kPrinterSetupId = 50001,
  kPrintId = 50002,
};

enum class WhichFont { application_window = 1, input_output = 2 };

Value LOCINITIOQ(Block& block);
Value INITIOSAVE(Block& block);
Value INITIOFONT(Block& block);  // captures a WhichFont
Value INITIOPRIN(Block& block);
Value INITIOPRSE(Block& block);
Value INITIOPRSC(Block& block);
Value INITIOSUBW(Block& block);
Value INITIOABOU(Block& block);
Value ABOUTDURVA(Block& block);

}  // namespace dv::menu
