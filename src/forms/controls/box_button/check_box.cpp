// `_CheckBox`: a box button whose state is "checked", read by CHECKBOXHANDLER.
#include "core/global_setting_ids.h"
#include "forms/controls/box_button/box_button.h"

namespace dv::box_button {
namespace {

// GUI settings: whether the offsets apply, and the offsets of the column and the row.
constexpr GuiOffset kCheckBoxOffset{50, 51, 52};

void init(Method& m) {
  m.self[control::kClassData] = make_array(kEntries);
  at(m.self, kClassText) = "CheckBox";
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5]);
  at(m.self, kColorSpec) = call("_color2spe", "", array_of(5, 2, 1, 4, 3), "W/N,W+/N,W/N,W+/N,W/N");
  at(m.self, kStyle) = call("_globsetti", gset::check_box_look, "", "C");
  control::trace_with_stack("-> _CheckBox:Init() done ");
}

}  // namespace

DV_CLASS(_CheckBox, _checkboxnew) {
  c.parent("_BoxButt")
      .public_name("checkbox")
      .method("init", init, 5)
      .method(
          "col", [](Method& m) { return own_column(m, kCheckBoxOffset); }, 2)
      .method(
          "row", [](Method& m) { return own_row(m, kCheckBoxOffset); }, 2)
      .method("show", [](Method& m) { return show_with(m, "checkboxhandler"); })
      .method("axit", [](Method& m) { return control::trace_axit(m.self), Value(); });
}

}  // namespace dv::box_button
