// What every control that READ drives shares: the READ member set, the focus protocol and the way to its variable.
//
// A control class declares the READ member set in its definition, and its `setfocus` and `killfocus` go through
// `take_focus` and `give_up_focus` with the places of its focus flag and focus block:
//
//   DV_CLASS(_Gauge, _gaugenew) {
//     add_read_members(c);
//     c.variable(kClassData).method("setfocus", setfocus) ...
//   }
//
//   void setfocus(Method& m) {
//     kStatus.in(m.self) = false;
//     if (take_focus(m.self, {kHasFocus, kFocusBlock})) kStatus.in(m.self) = true;
//   }
//
// READ (forms/read/) reaches these members by name: it sets `getenabled`, starts `exitstate` at 0 and, since `reader`
// starts NIL, runs the control through GETREADER, which sends `guivar2obj`, `exec` and `guiobj2var`. A control's
// `guivar2obj` and `guiobj2var` read and write the GET variable through `variable_value` and `store_in_variable` in
// every i/o mode.
#pragma once

#include "core/runtime.h"
#include "forms/exit_state.h"

namespace dv::control {

// The hidden array in which a control keeps its state. Its positions are numbered by each class's enum, since the
// terminal and GUI subclasses reach them by number.
inline constexpr Ivar kClassData{"classdata"};

// Makes `classdata` an array of `size` NILs unless a subclass has made one already.
void ensure_class_data(Value control, int size);

// The frame of a global setting (13 without the focus, 14 with it) when that is a text or NIL, else `frame`.
Value frame_setting(int setting, std::string_view frame);

// The form of construction (oOwner, nId, oPoint, oDimension, ...) rather than one by rows and columns: at least four
// arguments after self, an object or NIL, a number or NIL, and two objects.
bool has_object_form(const Args& args);

// Error 902 about a construction argument of the wrong class: "<class text>{..} par<n> object '<its class>'; is not
// of <wanted> class, ignored". False, for the caller to answer.
bool refuse_object(std::string_view class_text, int argument, Value object, const char* wanted);

// Where the form with a point and a dimension leaves what it takes, in `classdata`.
struct ObjectFormPlaces {
  Place in_pixel, owner, id, top, bottom, left, right, caption;
};

// (oOwner, nId, oPoint, oDimension, cCaption): the rectangle in pixels, its top and left from the point, its far edges
// from them and the dimension; far edges with no near edge to count from are left alone. A point or a dimension of
// another class raises error 902 (`refuse_object`) and is passed over: false then.
bool take_object_form(Method& m, std::string_view class_text, const ObjectFormPlaces& places);

// _var_ptr, block, cargo, errvalbloc, exitstate (an integer, `ExitState::unread` until READ or a reader sets it),
// getenabled, getskip, guialign, guicappict, guicaption, guicol, keypress, name (a text), onclickact, onclickkey,
// postblock, preblock, reader (NIL: READ uses GETREADER), subscript (an array).
void add_read_members(Class& c);

// What a class that keeps its state in `classdata`, its class text in element 1, does alike to manage its objects:
// the READ member set, `classdata`, its `init` (of five arguments), `axit` with its trace line, `destroy` (sends
// `axit`) and `classname` (the class text in upper case, cut to 10 characters).
void add_management(Class& c, Body init);

// A reader runs inside READ when `exitstate` is a number of at least -1 on entry.
bool is_read_by_read(Value control);

// The arguments of a focus block: most controls pass (object, focus), the push button passes (focus, object).
enum class FocusBlockOrder { object_first, focus_first };

struct FocusPlaces {
  Place has_focus;
  Place block;
  FocusBlockOrder order = FocusBlockOrder::object_first;
  bool marks_not_left = true;  // the push button leaves `exitstate` to its reader
};

// Gives the focus: sets the flag, evaluates the focus block with the new focus and, inside READ and where the places
// say so, makes `exitstate` 0 ("not left"); the -9 of a control outside READ stays. False, and nothing happens, when
// it had the focus already.
bool take_focus(Value control, const FocusPlaces& places);

// Takes the focus away and evaluates the focus block. False, and nothing happens, when it had no focus.
bool give_up_focus(Value control, const FocusPlaces& places);

// The value of the control's GET variable (_VARGETPUT()), NIL when it has none.
Value variable_value(Value control);

// Stores into the GET variable; raises 312 and answers false when the variable is missing or of another type.
bool store_in_variable(Value control, Value value);

// `guiobj2var`() of a control whose `value` is what its variable holds: stores it; NIL.
Value value_into_variable(Method& m);

// The trace lines of construction and destruction, written while bit 0x8 of the first debug mask is set.
void trace_with_stack(const char* text);  // the text, then the call stack: "-> _Gauge:Init() done Callstack:{..}"
void trace_axit(Value control);

}  // namespace dv::control
