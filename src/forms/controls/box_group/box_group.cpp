// `_BoxGroup`: the state of a group, its two forms of construction, and the members that manage the object.
#include "forms/controls/box_group/box_group.h"

#include "core/global_setting_ids.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/base/io_startup.h"
#include "io/console/positions.h"

namespace dv::box_group {
namespace {

constexpr const char* kBoxGroupText = "Box/ButtonGroup";
constexpr int kPlainCaptionColumn = 4;  // of a group made without arguments
enum FrameStyle : int { kTerminalFrame = 17, kGuiFrame = 49 };

// Entries that no class reads, which `init` fills all the same.
constexpr Entry kUnused4{4}, kUnused5{5}, kUnused36{36}, kUnused40{40}, kUnused41{41}, kUnused42{42}, kUnused48{48},
    kUnused52{52}, kUnused53{53}, kUnused54{54}, kUnused55{55}, kUnused58{58}, kUnused60{60}, kUnused61{61},
    kUnused62{62};

void set_initial_values(Value self) {
  for (const Entry cleared :
       {kTop, kBottom, kLeft, kRight, kSetColor, kSetStyle, kFocusBlock, kStateBlock, kHandler, kFont, kSavedMessage}) {
    at(self, cleared) = Value();
  }
  for (const Entry no : {kInPixel, kHasFocus, kUnused36, kDisplayed, kItemRedraw, kUnused40, kUnused41, kUnused42,
                         kExclusive, kRadio, kUnused54, kUnused55}) {
    at(self, no) = false;
  }
  for (const Entry yes : {kStatus, kFrameRedraw}) at(self, yes) = true;
  for (const Entry zero : {kUnused4, kUnused5, kCapRow, kCapCol, kCurrent, kId, kUnused48, kUnused52, kUnused53,
                           kUnused60, kUnused61, kUnused62}) {
    at(self, zero) = 0;
  }
  for (const Entry empty : {kCaption, kMessage, kToolTip}) at(self, empty) = "";
  for (const Entry list : {kItems, kSavedScreen, kUnused58}) at(self, list) = make_array();
  at(self, kColdBox) = control::frame_setting(gset::control_single_frame, kSingleLineBox);
  at(self, kHotBox) = control::frame_setting(gset::control_double_frame, kDoubleLineBox);
  at(self, kOwner) = is_declared("oapplic") ? variable("oapplic") : Value();
  at(self, kFrameStyle) = call("appiomode").text_or("") == "G" ? kGuiFrame : kTerminalFrame;
  at(self, kFrameWidth) = 1;
}

// Where the form with a point and a dimension leaves what it takes.
constexpr control::ObjectFormPlaces kObjectForm{entry(kInPixel), entry(kOwner), entry(kId),    entry(kTop),
                                                entry(kBottom),  entry(kLeft),  entry(kRight), entry(kCaption)};

// (nTop, nLeft, nBottom, nRight, xPixel): a bottom of 0 is no bottom.
void take_edges(Method& m) {
  struct Given {
    Entry edge;
    const Dimension& dimension;
    bool zero_too;
  };
  const Value unit = m.args[5];
  at(m.self, kInPixel) = in_pixels(unit);
  const Given edges[] = {
      {kTop, kVertical, true}, {kLeft, kHorizontal, true}, {kBottom, kVertical, false}, {kRight, kHorizontal, true}};
  for (int i = 0; i < 4; ++i) {
    const Value given = m.args[i + 1];
    if (given.is_numeric() && (given.number() > 0 || (edges[i].zero_too && given.number() == 0))) {
      at(m.self, edges[i].edge) = position_in_pixels(edges[i].dimension, given, 0, unit);
    }
  }
  control::trace_with_stack("-> _BoxGroup:Init() done ");
}

void init(Method& m) {
  control::ensure_class_data(m.self, kEntries);
  if (!at(m.self, kClassText).is_text()) at(m.self, kClassText) = kBoxGroupText;
  set_initial_values(m.self);
  if (m.args.count() <= 1) {
    at(m.self, kCapCol) = kPlainCaptionColumn;
    return;
  }
  if (!control::has_object_form(m.args)) {
    take_edges(m);
  } else if (!control::take_object_form(m, class_text(m.self), kObjectForm)) {
    at(m.self, kStatus) = false;
  }
}

}  // namespace

DV_CLASS(_BoxGroup, _boxgroupnew) {
  control::add_management(c, init);
  add_items(c);
  add_selection(c);
  add_layout(c);
  add_appearance(c);
}

}  // namespace dv::box_group
