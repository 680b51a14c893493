// A position on the screen. It is kept in pixels; the methods `x` and `y` also speak in columns and rows.
#include "core/runtime.h"
#include "core/status.h"
#include "io/base/members.h"
#include "io/console/positions.h"

namespace dv {
namespace {

constexpr Ivar kX{"ipixcolx"}, kY{"ipixrowy"};

// init(nX, nY, [lPixel])
void init(Method& m) {
  if (vgsRuntimeStatus._GlobAppInit == kNoIoMode) {
    call("_errcaller", Err::illegal_object_class, ErrorKind::run_time,
         "Cannot instantiate Point class before App or AppWindow", call("procline", 1), call("procname", 1));
    return;
  }
  send(m.self, "x", m.args[1], m.args[3]);
  send(m.self, "y", m.args[2], m.args[3]);
}

// x([nNew], [lPixel]) and y(): the coordinate before.
Value exchange(Method& m, Ivar coordinate, const Dimension& dimension) {
  const int before = m.self[coordinate].integer();
  const bool pixels = in_pixels(m.args[2]);
  if (app_object().is_nil()) return before;
  store_position(dimension, m.self[coordinate], m.args[1], pixels);
  return position_in_unit(dimension, before, pixels);
}

}  // namespace

DV_CLASS(Point, pointnew) {
  c.variable(kX, Type::integer)
      .variable(kY, Type::integer)
      .method("init", init, 3)
      .property("x", silent(kX, at_least(0)))
      .property("y", silent(kY, at_least(0)))
      .method("x", [](Method& m) { return exchange(m, kX, kHorizontal); })
      .method("y", [](Method& m) { return exchange(m, kY, kVertical); });
}

}  // namespace dv
