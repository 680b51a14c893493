// `_BoxButt`: the state of a box button, its two forms of construction, and the members that manage the object.
#include "forms/controls/box_button/box_button.h"

#include "core/global_setting_ids.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/base/io_startup.h"
#include "io/console/positions.h"

namespace dv::box_button {
namespace {

constexpr const char* kBoxButtonText = "Box/Button";

// Entries that no class reads, which `init` fills all the same.
constexpr Entry kUnused48{48}, kUnused41{41}, kUnused52{52}, kUnused53{53}, kUnused54{54}, kUnused55{55}, kUnused57{57},
    kUnused58{58}, kUnused60{60}, kUnused61{61}, kUnused62{62};

void set_initial_values(Value self) {
  for (const Entry cleared : {kCapRow, kCapCol, kColorSpec, kStyle, kFocusBlock, kStateBlock, kHandler, kFont, kData,
                              kBitmaps, kSavedMessage}) {
    at(self, cleared) = Value();
  }
  for (const Entry no : {kInPixel, kStatus, kCoordNegative, kHasFocus, kValueChanged, kDisplayed, kRedraw, kUnused41,
                         kBuffer, kNoValue, kUnused54, kUnused55}) {
    at(self, no) = false;
  }
  for (const Entry yes : {kGrouped, kEnabled, kShowMessage}) at(self, yes) = true;
  for (const Entry zero : {kCol, kRow, kTop, kBottom, kLeft, kRight, kId, kUnused48, kUnused52, kUnused53, kUnused60,
                           kUnused61, kUnused62}) {
    at(self, zero) = 0;
  }
  for (const Entry empty : {kCaption, kMessage, kToolTip}) at(self, empty) = "";
  at(self, kColdBox) = control::frame_setting(gset::control_single_frame, kSingleLineBox);
  at(self, kHotBox) = control::frame_setting(gset::control_double_frame, kDoubleLineBox);
  at(self, kOwner) = is_declared("oapplic") ? variable("oapplic") : Value();
  at(self, kUnused57) = make_array();
  at(self, kUnused58) = make_array();
}

// Where the form with a point and a dimension leaves what it takes.
constexpr control::ObjectFormPlaces kObjectForm{entry(kInPixel), entry(kOwner), entry(kId),    entry(kTop),
                                                entry(kBottom),  entry(kLeft),  entry(kRight), entry(kCaption)};

// (nRow, nCol, cCaption, xData, xPixel): a negative coordinate places the button relative to its group.
void take_position(Method& m) {
  const Value self = m.self, unit = m.args[5];
  at(self, kInPixel) = in_pixels(unit);
  if (const Value row = m.args[1]; row.is_numeric()) {
    at(self, kRow) = position_in_pixels(kVertical, make_number(std::abs(row.number())), 0, unit);
    at(self, kCoordNegative) = row.number() < 0;
  }
  if (const Value col = m.args[2]; col.is_numeric()) {
    if (col.number() > 0 && at(self, kCoordNegative).is_true()) {
      vgs_rte(Err::argument_value, class_text(self) + "{..} cannot mix negative and positive coord");
    } else {
      at(self, kCol) = position_in_pixels(kHorizontal, make_number(std::abs(col.number())), 0, unit);
      at(self, kCoordNegative) = col.number() < 0 || at(self, kCoordNegative).is_true();
    }
  }
  if (m.args.is_text(3)) at(self, kCaption) = m.args[3];
  if (!m.args[4].is_nil()) put(self, "data", m.args[4]);
  control::trace_with_stack("-> _BoxButt:Init() done ");
}

void init(Method& m) {
  control::ensure_class_data(m.self, kEntries);
  if (!at(m.self, kClassText).is_text()) at(m.self, kClassText) = kBoxButtonText;
  set_initial_values(m.self);
  if (m.args.count() <= 1) return;
  if (control::has_object_form(m.args)) {
    control::take_object_form(m, class_text(m.self), kObjectForm);
  } else {
    take_position(m);
  }
}

// internal(nEntry, [xValue]): the entry, which xValue replaces when it is passed, NIL included.
Value internal(Method& m) {
  const Value number = m.args[1];
  if (!number.is_numeric() || number.number() < 1 || number.number() > static_cast<int>(kEntries)) return {};
  Var place = m.self[control::kClassData][number.integer()];
  if (m.args.count() > 2) place = m.args[2];
  return snapshot(place);
}

}  // namespace

DV_CLASS(_BoxButt, _boxbuttnew) {
  control::add_management(c, init);
  c.method("internal", internal, 2);
  add_properties(c);
  add_geometry(c);
  add_behaviour(c);
}

}  // namespace dv::box_button
