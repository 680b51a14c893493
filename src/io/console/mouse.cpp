// The mouse built-ins, most of which only send a message to `_oMouse`, and the abstract class of that object.
#include "io/console/mouse.h"

#include "builtins/number/rounding.h"
#include "builtins/value/members.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/console/positions.h"

namespace dv {
namespace {

constexpr const char* kAbstractMethods[] = {"Mcol",       "MdbLclk",    "Mhide",   "MLeftDown",  "MPresent",
                                            "MRestState", "MRightDown", "Mrow",    "MSaveState", "MSetBounds",
                                            "MSetClip",   "MSetCursor", "MSetPos", "MShow",      "MState"};

Body abstract(const char* name) {
  return [name](Method&) {
    call("_balert",
         format("_Mouse:%s() is virtual only! Use _<g|t|b>Mouse:%s() instead;or the _oMouse constant defined in ioinit",
                name, name),
         Value(), Value(), true);
    return Value();
  };
}

// The method gets exactly `count` arguments.
Value to_mouse(Name message, Args args = {}, int count = 0) {
  std::vector<DVvar*> passed;
  for (int i = 0; i < count; ++i) passed.push_back(args[i]);
  return snapshot(send_with(variable("_omouse"), message, {count, passed.data()}));
}

// ([lPixel], [lExact])
Value click_position(const Dimension& dimension, int pixels, Args args) {
  if (in_pixels(args[0])) return pixels;
  const Value cells = send(application(), dimension.pixels_to_cells, pixels);
  return args.logical_or(1, false) ? cells : Value(cc_round2int(cells.number()));
}

bool holds(Value numbers, double wanted) {
  for (const Value number : numbers.elements()) {
    if (number.is_numeric() && number.number() == wanted) return true;
  }
  return false;
}

// True also when there is nothing to test.
bool click_is_within(Value object, Value regions) {
  constexpr int kAnyRegion = 999;
  if (!object.is_object() || !(regions.is_numeric() || regions.is_array())) return true;
  if (!call("isobjproperty", object, Feature::method, "hittest").is_true()) return true;
  const double hit = send(object, "hittest", mouse::last_click.row, mouse::last_click.column, true).number_or(0);
  if (regions.is_array()) return holds(regions, hit);
  return regions.number() == kAnyRegion ? hit > 0 : hit == regions.number();
}

bool is_button_down(int code) {
  for (const int modifier : {0, key::kMouseShift, key::kMouseCtrl, key::kMouseAlt}) {
    const int plain = code - modifier;
    if (plain == key::left_down || plain == key::right_down || plain == key::middle_down) return true;
  }
  return false;
}

// The basic and GUI modes put the abstract mouse in `_oMouse`, whose answer is no number: there the mouse stands at 0.
bool has_mouse_object() { return vgsIoModeLetter() != 'B' && vgsIoModeLetter() != 'G'; }

}  // namespace

DV_CLASS(_Mouse, _mousenew) {
  c.exported(Ivar{"cargo"})
      .exported(mouse::kWarns, Type::logical)
      .variable(mouse::kCursorShape, Type::integer)
      .variable(mouse::kCursorVisible, Type::logical)
      .method("init", [](Method&) {})
      .method("axit", answers({}));
  for (const char* name : kAbstractMethods) c.method(lower_case(name), abstract(name));
}

// MCOL([lPixel], [lExact]), MROW([lPixel], [lExact])
DV_PROCEDURE(mcol) {
  frame.returns(Type::number);
  return has_mouse_object() ? to_mouse("mcol", frame.args, 2) : Value(0);
}
DV_PROCEDURE(mrow) {
  frame.returns(Type::number);
  return has_mouse_object() ? to_mouse("mrow", frame.args, 2) : Value(0);
}

// MHIDE(), MLEFTDOWN(), MRIGHTDOWN(), MPRESENT(), MSAVESTATE(), MSTATE()
DV_BUILTIN(mhide) { return to_mouse("mhide"); }
DV_BUILTIN(mleftdown) { return to_mouse("mleftdown"); }
DV_BUILTIN(mrightdown) { return to_mouse("mrightdown"); }
DV_BUILTIN(mpresent) { return to_mouse("mpresent"); }
DV_BUILTIN(msavestate) { return to_mouse("msavestate"); }
DV_BUILTIN(mstate) { return to_mouse("mstate"); }

// MDBLCLK([nSpeed]), MRESTSTATE(cState), MSETCURSOR([lVisible])
DV_BUILTIN(mdblclk) { return to_mouse("mdblclk", args, 1); }
DV_BUILTIN(mreststate) { return to_mouse("mreststate", args, 1); }
DV_BUILTIN(msetcursor) { return to_mouse("msetcursor", args, 1); }

// MSETBOUNDS([nTop], [nLeft], [nBottom], [nRight], [lPixel]), MSETCLIP([nTop], [nLeft], [nBottom], [nRight], ...)
DV_BUILTIN(msetbounds) { return to_mouse("msetbounds", args, 5); }
DV_BUILTIN(msetclip) { return to_mouse("msetclip", args, 6); }

// MSETPOS(nRow, nCol, [lPixel])
DV_BUILTIN(msetpos) { return to_mouse("msetpos", args, 3); }

// MSHOW([nShape]) or MSHOW(nRow, nCol, [nShape], [lPixel])
DV_BUILTIN(mshow) { return to_mouse("mshow", args, args.count() > 1 ? 4 : 1); }

// MCOLCLICK([lPixel], [lExact]), MROWCLICK([lPixel], [lExact]): where the last click was.
DV_BUILTIN(mcolclick) { return click_position(kHorizontal, mouse::last_click.column, args); }
DV_BUILTIN(mrowclick) { return click_position(kVertical, mouse::last_click.row, args); }

// MOUSEISHIT(nKey, aKeys, [oControl, nRegion | aRegions], [lPair]): whether the key is in the list, and the click in
// the region. With lPair, pressing a button counts like releasing it.
DV_BUILTIN(mouseishit) {
  const Value keys = args[1];
  if (keys.size() == 0 || !click_is_within(args[2], args[3]) || !args.is_numeric(0)) return false;
  const int code = args.integer(0);
  return holds(keys, code) || (args.logical_or(4, false) && is_button_down(code) && holds(keys, code + 1));
}

}  // namespace dv
