// Basic mode has no windows, so every member only says so.
#include "io/base/windows.h"

#include "core/runtime.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr struct {
  const char* name;
  int parameters;
} kMembers[] = {
    {"Board", 6},      {"Box", 3},           {"Caption", 2},     {"Center", 2},     {"Close", 1},
    {"CloseAll", 0},   {"ColLeft", 3},       {"ColLeftForm", 3}, {"ColRight", 3},   {"ColRightForm", 3},
    {"FileScreen", 2}, {"Format", 6},        {"GetWinMode", 1},  {"MaxCol", 2},     {"Maximize", 1},
    {"MaxRow", 2},     {"MaxWinId", 0},      {"Minimize", 1},    {"Move", 4},       {"MoveCurrent", 2},
    {"MoveStep", 2},   {"Open", 8},          {"Overstep", 6},    {"Resize", 4},     {"Restore", 1},
    {"RowBottom", 3},  {"RowBottomForm", 3}, {"RowTop", 3},      {"RowTopForm", 3}, {"ScreenFile", 6},
    {"ScreenSize", 3}, {"Select", 3},        {"SetFocus", 2},    {"Shadow", 2},
};

void init(Method&) {
  vgs_rte(Err::developer_warning, "DV2window class is available;for GUI and Terminal i/o mode only");
}

Body unavailable(const char* name) {
  return [name](Method&) {
    vgs_rte(Err::developer_warning,
            format("DV2window:%s() class property is available; for GUI and Terminal i/o mode only", name));
    return Value();
  };
}

}  // namespace

DV_CLASS(_windows, _windowsnew) {
  c.public_name("dv2window")
      .variable(kWindowCaptions, Type::array)
      .exported(kWindowCoordinates, Type::array)
      .method("init", init);
  for (const auto& [name, parameters] : kMembers) c.method(lower_case(name), unavailable(name), parameters);
}

}  // namespace dv
