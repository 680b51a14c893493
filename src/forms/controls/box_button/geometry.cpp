// Where a box button and its caption stand. Positions are kept in pixels; a negative one, whose absolute value is
// kept, places the button relative to the group that displays it.
#include <cstdlib>

#include "core/status.h"
#include "forms/controls/box_button/box_button.h"
#include "io/console/positions.h"

namespace dv::box_button {
namespace {

constexpr int kCaptionGap = 4;         // in terminal mode a caption begins so many columns right of the button
constexpr int kGuiCaptionOffset = 56;  // a global setting: the same in GUI mode

struct Axis {
  const Dimension& dimension;
  Entry position, caption;
  const char* position_text;  // in the error texts
  const char* caption_text;
  Name member;
  int caption_gap;  // of the terminal default
};
constexpr Axis kAcross{kHorizontal, kCol, kCapCol, ":Col()", ":CapCol()", "col", kCaptionGap};
constexpr Axis kDown{kVertical, kRow, kCapRow, ":Row()", ":CapRow()", "row", 0};

void mixed_coordinates(Value self, const char* member) {
  vgs_rte(Err::argument_value, class_text(self) + member + " cannot mix negative and positive coord");
}

int in_pixels(const Axis& axis, double position, Value unit) {
  return position_in_pixels(axis.dimension, make_number(std::abs(position)), 0, unit);
}

// col([nCol], [xPixel]) and row(): the position as it is stored.
Value position(Method& m, const Axis& axis) {
  const Value self = m.self, given = m.args[1];
  if (given.is_numeric()) {
    const double n = given.number();
    const bool relative = at(self, kCoordNegative).is_true();
    if (!(at(self, kGrouped).is_true() && n > 0 && relative)) {
      if (n > 0 && relative) mixed_coordinates(self, axis.position_text);
      at(self, kCoordNegative) = n < 0 || relative;
    }
    at(self, axis.position) = in_pixels(axis, n, m.args[2]);
  }
  return snapshot(at(self, axis.position));
}

// capcol([nCol], [xPixel]) and caprow(): in terminal mode the caption stands beside the button by default.
Value caption_position(Method& m, const Axis& axis) {
  const Value self = m.self, given = m.args[1], unit = m.args[2];
  if (given.is_numeric()) {
    if (!at(self, kGrouped).is_true() && given.number() > 0 && at(self, kCoordNegative).is_true()) {
      mixed_coordinates(self, axis.caption_text);
      return {};
    }
    at(self, axis.caption) =
        gui_mode() ? Value(in_pixels(axis, given.number(), unit)) : make_number(std::abs(given.number()));
  }
  if (at(self, axis.caption).is_nil()) {
    if (!terminal_mode() || at(self, axis.position).is_nil()) return {};
    at(self, axis.caption) = get(self, axis.member).number() + axis.caption_gap;
  }
  return position_in_unit(axis.dimension, at(self, axis.caption), gui_mode() ? unit : Value(false));
}

Value column(Method& m) { return position(m, kAcross); }
Value row(Method& m) { return position(m, kDown); }
Value caption_column(Method& m) { return caption_position(m, kAcross); }
Value caption_row(Method& m) { return caption_position(m, kDown); }

// display(): completes the position once. A button placed relative to a group waits for the group.
void display(Method& m) {
  const Value self = m.self;
  if (at(self, kDisplayed).is_true()) return;
  at(self, kStatus) = true;
  if (at(self, kCoordNegative).is_true() && !at(self, kGrouped).is_true()) {
    vgs_rte(Err::developer_warning, class_text(self) + ":Display() can be used in group only");
    at(self, kStatus) = false;
    return;
  }
  if (get(self, "row").is_nil()) put(self, "row", 0);
  if (get(self, "col").is_nil()) put(self, "col", 0);
  if (get(self, "caprow").is_nil()) put(self, "caprow", get(self, "row"));
  if (get(self, "capcol").is_nil()) {
    const double gap = gui_mode() ? call("_globsetti", kGuiCaptionOffset, 0).number_or(0) : kCaptionGap;
    put(self, "capcol", get(self, "col").number() + gap);
  }
  at(self, kDisplayed) = true;
}

// The properties run the methods: a subclass that overrides a method changes its property too.
void add_coordinate(Class& c, const char* name, Body method, bool answers_method) {
  const Name message{std::string_view(name)};
  c.method(name, std::move(method), 2)
      .access(name, [message](Method& m) { return send(m.self, message); })
      .assign(name, [message, answers_method](Method& m) {
        const Value result = send(m.self, message, m.args[1]);
        return answers_method ? result : Value();
      });
}

void add_fixed_extent(Class& c, const char* name, int extent) {
  c.method(name, answers(extent), 2).access(name, answers(extent)).assign(name, answers({}));
}

}  // namespace

void add_geometry(Class& c) {
  add_coordinate(c, "col", column, true);
  add_coordinate(c, "row", row, true);
  add_coordinate(c, "capcol", caption_column, false);
  add_coordinate(c, "caprow", caption_row, false);
  add_fixed_extent(c, "height", 1);
  add_fixed_extent(c, "width", 3);
  c.method("display", display, 2);
}

}  // namespace dv::box_button
