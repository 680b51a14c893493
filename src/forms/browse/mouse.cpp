// Mouse positioning: the subclass's hit test places the mouse on a cell, and one-step moves bring the cursor there.
#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

enum MouseAnswer : int { kOnCell = 0, kOffCell = 1 };

template <const char* kPosition>
Value position_read(Method& m) {
  return m.self[kMouseOn].is_true() ? get(m.self, Name(std::string_view(kPosition))) : Value(0);
}

template <const char* kPosition>
Value position_assign(Method& m) {
  if (m.self[kMouseOn].is_true()) put(m.self, Name(std::string_view(kPosition)), m.args[1]);
  return m.self;
}
constexpr char kRowPosName[] = "rowpos", kColPosName[] = "colpos";

void repeat(Value browse, int difference, Name back, Name forth) {
  for (; difference < 0; ++difference) send(browse, back);
  for (; difference > 0; --difference) send(browse, forth);
}

Value go_mouse_pos(Method& m) {
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2)) {
    vgs_rte(Err::argument_type, "Tb:GoMousePos() params 1 & 2 must be numeric");
    return kOffCell;
  }
  const Value code = send(m.self, "hittest", m.args[1], m.args[2], m.args[3]);
  if (!code.is_numeric() || code.integer() != kHitDataCell) return kOffCell;
  repeat(m.self, get(m.self, "mrowpos").integer_or(0) - get(m.self, "rowpos").integer_or(0), "up", "down");
  repeat(m.self, get(m.self, "mcolpos").integer_or(0) - get(m.self, "colpos").integer_or(0), "left", "right");
  return kOnCell;
}

}  // namespace

void define_mouse(Class& c) {
  c.access("mrowpos", position_read<kRowPosName>).assign("mrowpos", position_assign<kRowPosName>);
  c.access("mcolpos", position_read<kColPosName>).assign("mcolpos", position_assign<kColPosName>);
  c.access("enablemous", answers(false)).assign("enablemous", answers({}));
  c.method("gomousepos", go_mouse_pos, 3);
}

}  // namespace dv::browse
