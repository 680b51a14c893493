// `_RadioGroup`: a box group of radio buttons, in which checking one item unchecks the others.
#include "forms/controls/box_group/box_group.h"

namespace dv::box_group {
namespace {

void init(Method& m) {
  m.self[control::kClassData] = make_array(kEntries);
  at(m.self, kClassText) = "RadioGroup";
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5]);
  at(m.self, kColorSpec) = call("_color2spe", "", array_of(3, 1, 4), "W/N,W/N,W+/N");
  put(m.self, "exclusive", true);
  at(m.self, kRadio) = true;
  control::trace_with_stack("-> _RadioGroup:Init() ");
}

Value run_reader(Block& b) { return call("radgrouphandler", b.param(0)); }

// show(): runs the reader from the current item, or from the first one.
Value show(Method& m) {
  const Value self = m.self;
  if (get(self, "handler").is_nil()) put(self, "handler", make_block({.parameters = 1}, run_reader));
  current(self) == 0 ? send(self, "firstitem") : send(self, "getitem", current(self));
  return eval(get(self, "handler"), self);
}

}  // namespace

DV_CLASS(_RadioGroup, _radiogroupnew) { c.parent("_BoxGroup").method("init", init, 5).method("show", show); }

}  // namespace dv::box_group
