// `_Color` is one colour; `_ColorPair` refers to two, which stay shared with whoever else holds them.
#include "io/console/colour/color_classes.h"

#include "core/runtime.h"
#include "core/status.h"
#include "io/console/colour/color_string.h"
#include "io/console/colour/rgb_values.h"

namespace dv {
namespace {

using namespace color_object;

enum Component : int { kRed = 1, kGreen, kBlue };

bool may_instantiate(const char* class_name) {
  if (vgsRuntimeStatus._GlobAppInit != kNoIoMode) return true;
  call("_errcaller", Err::illegal_object_class, ErrorKind::run_time,
       format("Cannot instantiate %s object before Application", class_name), call("procline", 0), call("procname", 0));
  return false;
}

void init_color(Method& m) {
  if (!may_instantiate("Color")) return;
  m.self[kComponents] = make_triplet(Rgb());
  send(m.self, "rgb", m.args[1], m.args[2], m.args[3]);
}

// Of a triplet, of the first foreground of a pair or pair list, or of the arguments themselves.
Value given_components(Args args) {
  if (is_triplet(args[0])) return args[0];
  if (is_rgb_pair(args[0])) return args[0][1];
  if (is_rgb_pair_list(args[0])) return args[0][1][1];
  return array_of(args[0], args[1], args[2]);
}

Value exchange_rgb(Method& m) {
  const Value old = cpy_var_deep(cre_tmpvar(), m.self[kComponents]);
  if (m.args.count() == 1) return old;
  const Value components = snapshot(given_components(m.args.from(1)));
  put(m.self, "red", element_or_nil(components, kRed));
  put(m.self, "green", element_or_nil(components, kGreen));
  put(m.self, "blue", element_or_nil(components, kBlue));
  return old;
}

void define_component(Class& c, const char* name, Component component) {
  const Place place(kComponents, component);
  c.read_only(name, place).assign(name, [place](Method& m) {
    if (m.args.is_numeric(1)) place.in(m.self) = clamped_component(m.args[1]);
    return m.args[1];
  });
}

void init_pair(Method& m) {
  if (!may_instantiate("ColorPair")) return;
  send(m.self, "fgbgcheck", m.args[1], by_ref(m.self[kForeground]), 0, 0, 0);
  send(m.self, "fgbgcheck", m.args[2], by_ref(m.self[kBackground]), kMaxComponent, kMaxComponent, kMaxComponent);
}

// fgbgcheck(xValue, @oTarget, [nRed], [nGreen], [nBlue]): what is no colour object gives way to a new one.
Value store_checked(Method& m) {
  m.param(2) = m.args[1].is_a(kColorClass) ? m.args[1] : call("_colornew", m.args[3], m.args[4], m.args[5]);
  return vgs_nil;
}

void define_part(Class& c, const char* name, const Ivar& part) {
  c.variable(part, Type::object).read_only(name, part).assign(name, [&part](Method& m) {
    send(m.self, "fgbgcheck", m.args[1], by_ref(m.self[part]));
    return m.args[1];
  });
}

}  // namespace

// _COLORNEW([nRed | aRgb], [nGreen], [nBlue])
DV_CLASS(_Color, _colornew) {
  c.public_name(kColorClass)
      .variable(kComponents, Type::array)
      .variable(kInternal)
      .method("init", init_color, 3)
      .method("rgb", exchange_rgb, 3)
      .method("getinternptr", answers({}), 1)
      .method("axit", answers({}));
  define_component(c, "red", kRed);
  define_component(c, "green", kGreen);
  define_component(c, "blue", kBlue);
}

// _COLORPAIR([oForeground], [oBackground]): black on white by default.
DV_CLASS(_ColorPair, _colorpair) {
  c.public_name(kColorPairClass)
      .method("init", init_pair, 2)
      .method("fgbgcheck", store_checked, 5)
      .method("axit", answers({}));
  define_part(c, "foreground", kForeground);
  define_part(c, "background", kBackground);
}

// Basic and terminal mode add nothing.
DV_CLASS(_bColor, _bcolornew) { c.parent("_Color").public_name(kColorClass); }
DV_CLASS(_tColor, _tcolornew) { c.parent("_Color").public_name(kColorClass); }
DV_CLASS(_bcolorpai, _bcolorpai) { c.parent("_ColorPair").public_name(kColorPairClass); }
DV_CLASS(_tcolorpai, _tcolorpai) { c.parent("_ColorPair").public_name(kColorPairClass); }

}  // namespace dv
