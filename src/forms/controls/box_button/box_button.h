// The box buttons: `_BoxButt`, the base of the check box `_CheckBox` and the radio button `_RadButton`. They keep
// their state in `classdata` and draw nothing; the terminal and GUI subclasses draw, and reach the state by number.
#pragma once

#include "forms/controls/control_members.h"

namespace dv::box_button {

// The positions in `classdata`. Those not named are kept but used by no class.
enum Entry : int {
  kClassText = 1,  // begins the error texts, and gives `classname`
  kInPixel = 2,
  kStatus = 3,  // whether the last `display`, `setfocus` or `killfocus` took effect
  kCol = 4,     // the position, in pixels
  kRow = 5,
  kTop = 6,  // the rectangle of the form with a point and a dimension, in pixels
  kBottom = 7,
  kLeft = 8,
  kRight = 9,
  kCoordNegative = 10,  // a negative row or column placed the button relative to its group
  kCapRow = 11,
  kCapCol = 12,
  kCaption = 13,
  kMessage = 14,
  kToolTip = 15,
  kColorSpec = 20,
  kColdBox = 21,  // the frame without the focus
  kHotBox = 22,   // with it
  kStyle = 23,
  kSetMark = 24,  // the terminal subclasses: the mark of a set button, and of a clear one
  kClearMark = 25,
  kFocusColor = 26,  // the terminal subclasses: brackets and mark with the focus, and without it
  kPlainColor = 27,
  kFocusBlock = 31,
  kStateBlock = 32,  // kept, and evaluated by no class
  kHandler = 33,
  kGrouped = 35,  // a group places the button: its coordinates may be relative
  kEnabled = 36,
  kHasFocus = 37,
  kValueChanged = 38,
  kDisplayed = 39,
  kRedraw = 40,       // `select` redraws through `display`
  kBuffer = 42,       // the logical state
  kNoValue = 43,      // the value is NIL
  kShowMessage = 44,  // the button shows its own caption and message: not inside a group that has a message
  kOwner = 45,
  kFont = 46,
  kId = 47,
  kData = 49,
  kBitmaps = 56,
  kSavedMessage = 59,  // the terminal subclasses: the message line that the button's message covers
  kEntries = 65,
};

constexpr Place entry(Entry e) { return {control::kClassData, e}; }
inline Var at(Value button, Entry e) { return entry(e).in(button); }

inline std::string class_text(Value button) { return std::string(at(button, kClassText).text_or("")); }
inline bool is_box_button(Value value) { return value.is_object() && value.is_a("_BoxButt"); }

// The members of `_BoxButt`, in the files of this folder.
void add_properties(Class& c);
void add_geometry(Class& c);
void add_behaviour(Class& c);

// What the check box and the radio button do alike in `col` and `row`: the parent's checks, then the position,
// with the offset of a GUI setting, and the answer in rows and columns. The settings are those of the GUI mode.
struct GuiOffset {
  int applies, column, row;  // global settings: whether the offsets apply, and their values
};
Value own_column(Method& m, const GuiOffset& offset);
Value own_row(Method& m, const GuiOffset& offset);

// `show` of the check box and the radio button: installs the reader by name unless a handler is set, and runs it.
Value show_with(Method& m, std::string_view reader);

}  // namespace dv::box_button
