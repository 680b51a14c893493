// The box groups: `_BoxGroup`, a framed group of box buttons, and the radio group `_RadioGroup`. They keep their state
// in `classdata` and draw nothing; the terminal subclass draws, and reaches the state by number.
#pragma once

#include "forms/controls/control_members.h"

namespace dv::box_group {

// The positions in `classdata`. Those not named are kept but used by no class.
enum Entry : int {
  kClassText = 1,  // begins the error texts, and gives `classname`
  kInPixel = 2,
  kStatus = 3,  // whether the last operation took effect
  kTop = 6,     // the edges of the frame, in pixels; NIL until given or worked out
  kBottom = 7,
  kLeft = 8,
  kRight = 9,
  kCapRow = 11,
  kCapCol = 12,
  kCaption = 13,
  kMessage = 14,
  kColorSpec = 16,
  kColdBox = 17,  // the frame without the focus
  kHotBox = 18,   // with it
  kToolTip = 20,
  kSetColor = 21,  // what `setcolor` and `setstyle` gave the items last
  kSetStyle = 22,
  kFocusBlock = 24,
  kStateBlock = 25,  // kept, and evaluated by no class
  kHandler = 26,
  kItems = 28,
  kCurrent = 29,  // the number of the current item; 0 for none
  kHasFocus = 35,
  kDisplayed = 37,    // the layout is worked out: items and edges are fixed
  kFrameRedraw = 38,  // the terminal subclass draws the frame anew
  kItemRedraw = 39,   // `getitem` and `select` redraw the items they change
  kExclusive = 43,
  kRadio = 44,  // with `exclusive`, checking an item unchecks the others
  kOwner = 45,
  kFont = 46,
  kId = 47,
  kSavedScreen = 57,   // the terminal subclass: {top, left, bottom, right, screen} under the frame
  kSavedMessage = 59,  // the terminal subclass: the message line that the group's message covers
  kFrameStyle = 63,
  kFrameWidth = 64,
  kEntries = 65,
};

constexpr Place entry(Entry e) { return {control::kClassData, e}; }
inline Var at(Value group, Entry e) { return entry(e).in(group); }

inline std::string class_text(Value group) { return std::string(at(group, kClassText).text_or("")); }
inline Value items(Value group) { return at(group, kItems); }
inline int item_count(Value group) { return items(group).size(); }
inline int current(Value group) { return at(group, kCurrent).integer_or(0); }

// The members of `_BoxGroup`, in the files of this folder.
void add_items(Class& c);
void add_selection(Class& c);
void add_layout(Class& c);
void add_appearance(Class& c);

}  // namespace dv::box_group
