// What the check box and the radio button add alike to `_BoxButt`.
#include "core/status.h"
#include "forms/controls/box_button/box_button.h"
#include "io/console/positions.h"

namespace dv::box_button {
namespace {

Value own_position(Method& m, const Dimension& dimension, Entry place, Name member, int offset_setting,
                   int applies_setting) {
  const Value given = m.args[1], unit = m.args[2];
  if (given.is_numeric()) {
    m.super(member, given, unit);
    // The absolute value, as `init` keeps it: a negative position says "relative to the group" through its flag.
    const Value distance = make_number(std::abs(given.number()));
    if (gui_mode()) {
      int pixels = position_in_pixels(dimension, distance, 0, unit);
      if (call("_globsetti", applies_setting, false).is_true()) {
        pixels += call("_globsetti", offset_setting, 0).integer_or(0);
      }
      at(m.self, place) = pixels;
    } else {
      at(m.self, place) = distance;
    }
  }
  return position_in_unit(dimension, at(m.self, place), gui_mode() ? unit : Value(false));
}

Value run_reader(Block& b) { return call(Name(b.captured(0).text()), b.param(0)); }

}  // namespace

Value own_column(Method& m, const GuiOffset& offset) {
  return own_position(m, kHorizontal, kCol, "col", offset.column, offset.applies);
}

Value own_row(Method& m, const GuiOffset& offset) {
  return own_position(m, kVertical, kRow, "row", offset.row, offset.applies);
}

Value show_with(Method& m, std::string_view reader) {
  if (get(m.self, "handler").is_nil()) {
    put(m.self, "handler", make_block({.parameters = 1}, run_reader, make_text(reader)));
  }
  return eval(get(m.self, "handler"), m.self);
}

}  // namespace dv::box_button
