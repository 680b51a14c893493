// `_gColor` keeps a toolkit colour that follows its components; `_gColorPair` adds nothing to its parent.
#include "core/runtime.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/screen.h"
#include "io/console/colour/color_classes.h"
#include "io/console/colour/color_string.h"
#include "io/console/colour/rgb_values.h"

namespace dv {
namespace {

using namespace color_object;

enum Component : int { kRed = 1, kGreen, kBlue };

QColor* colour_of(Value self) { return native_pointer<QColor>(self[kInternal]); }

// The toolkit colour is made anew whenever a component changes, so that it is never out of date.
void remake(Value self) {
  DVGUIColorDelete(colour_of(self));
  const Value components = self[kComponents];
  self[kInternal] = native_value(DVGUIColorInitRgb(components[kRed].integer_or(0), components[kGreen].integer_or(0),
                                                   components[kBlue].integer_or(0)));
}

struct ComponentName {
  Component component;
  Name name;
};
constexpr ComponentName kComponentNames[] = {{kRed, "red"}, {kGreen, "green"}, {kBlue, "blue"}};

Body component_assign(const ComponentName& which) {
  return [&which](Method& m) {
    if (m.args.is_numeric(1)) Place(kComponents, which.component).in(m.self) = clamped_component(m.args[1]);
    remake(m.self);
    return m.args[1];
  };
}

void init(Method& m) {
  m.super("init", m.args[1], m.args[2], m.args[3]);
  if (!colour_of(m.self)) remake(m.self);
}

void axit(Method& m) {
  DVGUIColorDelete(colour_of(m.self));
  m.self[kInternal] = Value();
}

// getinternptr(@x): the toolkit colour into x, when x is NIL.
Value getinternptr(Method& m) {
  if (m.args[1].is_nil()) m.param(1) = m.self[kInternal];
  return {};
}

}  // namespace

DV_CLASS(_gColor, _gcolornew) {
  c.parent("_Color")
      .public_name(kColorClass)
      .method("init", init, 3)
      .method("axit", axit)
      .method("getinternptr", getinternptr, 1);
  for (const ComponentName& which : kComponentNames) c.assign(which.name.text(), component_assign(which));
}

DV_CLASS(_gcolorpai, _gcolorpai) { c.parent("_ColorPair").public_name(kColorPairClass); }

}  // namespace dv
