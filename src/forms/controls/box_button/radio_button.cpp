// `_RadButton`: a box button whose state is "pressed"; radio groups hold them.
#include "core/global_setting_ids.h"
#include "core/status.h"
#include "forms/controls/box_button/box_button.h"

namespace dv::box_button {
namespace {

// GUI settings: whether the offsets apply, the offsets of the column and the row, and that of the caption's column.
constexpr GuiOffset kRadioButtonOffset{57, 58, 59};
constexpr int kGuiCaptionOffset = 63;

void init(Method& m) {
  m.self[control::kClassData] = make_array(kEntries);
  at(m.self, kClassText) = "RadioButton";
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5]);
  at(m.self, kColorSpec) =
      call("_color2spe", "", array_of(5, 5, 5, 2, 1, 1, 4, 3), "W/N,W/N,W+/N,W+/N,W/N,W+/N,W+/N,N/W");
  at(m.self, kStyle) = call("_globsetti", gset::radio_button_look, "", "C");
  control::trace_with_stack("-> _RadButton:Init() done ");
}

// capcol([nCol], [xPixel]): in GUI mode a given column may take an offset.
Value caption_column(Method& m) {
  const Value result = m.super("capcol", m.args[1], m.args[2]);
  if (!m.args.is_numeric(1) || !gui_mode() || result.is_nil() ||
      !call("_globsetti", kRadioButtonOffset.applies, false).is_true()) {
    return result;
  }
  at(m.self, kCapCol) = at(m.self, kCapCol).number() + call("_globsetti", kGuiCaptionOffset, 0).number_or(0);
  return call("iotranscol", at(m.self, kCapCol), m.args[2]);
}

}  // namespace

DV_CLASS(_RadButton, _radbuttonnew) {
  c.parent("_BoxButt")
      .public_name("radiobutto")
      .property("pressed", {.place = entry(kBuffer)})
      .assign("pressed", [](Method& m) { return send(m.self, "select", m.args[1]); })
      .method("init", init, 5)
      .method(
          "col", [](Method& m) { return own_column(m, kRadioButtonOffset); }, 2)
      .method(
          "row", [](Method& m) { return own_row(m, kRadioButtonOffset); }, 2)
      .method("capcol", caption_column, 2)
      .method("show", [](Method& m) { return show_with(m, "radbutthandler"); })
      .method("axit", [](Method& m) { return control::trace_axit(m.self), Value(); });
}

}  // namespace dv::box_button
