// The services whose work shows only with the objects of another mode, which small classes stand in for.
#include <gtest/gtest.h>

#include "core/eval/evaluator.h"
#include "core/status.h"
#include "io/console/mouse.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

// 1200 pixels in 300 mm, and rows of 16 pixels.
DV_CLASS(TestDesktop, tdesknew) {
  c.method("init", [](Method&) {})
      .access("rowsize", answers(16))
      .method("desktopheight", [](Method& m) -> Value { return m.args.integer(1) == 1 ? 1200 : 300; })
      .method("row2pixel", [](Method& m) { return m.args[1] * 16; })
      .method("pixel2row", [](Method& m) { return m.args[1] / 16; });
}

// Its second window is current, and only row 7 hits it.
DV_CLASS(TestWindows, twinsnew) {
  c.exported(Ivar{"awincoord"})
      .method("init", [](Method& m) { m.self[Ivar{"awincoord"}] = array_of(make_array(5), make_array(5)); })
      .method("select", answers(2))
      .method("hittest", [](Method& m) -> Value { return m.args.integer(1) == 7 ? 3 : 0; });
}

TEST(GuiServices, UnitsConvertThroughTheDesktopsSize) {
  const ScopedValue mode(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  const Held window(snapshot(declare_public("oAppWindow")));
  const ScopeExit put_back([&window] { declare_public("oAppWindow") = window; });
  const ScopedValue app(vgsRuntimeStatus.oApplic, (declare_public("oAppWindow") = call("tdesknew")).record());
  EXPECT_EQ(show(exp_eval("{UNITROW2PI(1, 4), UNITROW2PI(10, 2), UNITROW2PI(10, 5), UNITROW2PI(2, 'MM')}")),
            "{102, 40, -1, 32}");
  EXPECT_EQ(show(exp_eval("{PIXELROW2U(400, 3), PIXELROW2U(40, .T.), PIXEL2ROW(40), IOTRANSROW(32)}")),
            "{10, 40, 2.5, 2}");
  EXPECT_EQ(show(exp_eval("{ROW2PIXEL(0), ROW2PIXEL(3), ROW2PIXEL(3, NIL, 3), IOSETROWPI(2, 0, .F.)}")),
            "{16, 48, 120, 32}");
}

TEST(GuiServices, AFontIsNotedInTheCurrentWindow) {
  const ScopedValue manager(vgsRuntimeStatus.window_manager, call("twinsnew").record());
  call("_setdeffont", "arial", 12);
  EXPECT_EQ(show(exp_eval("__GETWINOB():awincoord")), R"({{NIL, NIL, NIL, NIL, NIL}, {NIL, NIL, NIL, "arial", 12}})");
}

TEST(GuiServices, AClickIsTestedAgainstAnObjectInEveryMode) {
  report_threshold = RP_DEVELOP;
  const Held box(snapshot(declare_public("box")));
  const ScopeExit put_back([&box] { declare_public("box") = box; });
  declare_public("box") = call("twinsnew");
  const char* hits = "{MOUSEISHIT(1, {1}, box, 999), MOUSEISHIT(1, {1}, box, 2), MOUSEISHIT(1, {1}, box, {2, 3})}";
  EXPECT_EQ(show(exp_eval(hits)), "{.F., .F., .F.}");
  const ScopedValue click(mouse::last_click.row, 7);
  EXPECT_EQ(show(exp_eval(hits)), "{.T., .F., .T.}");
}

}  // namespace
}  // namespace dv::test
