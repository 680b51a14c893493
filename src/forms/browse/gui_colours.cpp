// The GUI colour specification of a browse: colour pairs with the native handles of their two colours.
#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

enum GuiColourEntry { kPair = 1, kForegroundHandle = 2, kBackgroundHandle = 3, kEntrySize = 3 };

Value colours_read(Method& m) {
  Value pairs = make_array();
  for (const Var entry : m.self[kGuiColours].elements()) pairs.append(entry[kPair]);
  return pairs;
}

void take_handles(Value pair, Value entry) {
  send(get(pair, "foreground"), "getinternptr", by_ref(entry[kForegroundHandle]));
  send(get(pair, "background"), "getinternptr", by_ref(entry[kBackgroundHandle]));
  entry[kPair] = call("oclone", pair);
}

// A colour string becomes a pair of the running mode's colour class.
Value pair_of(Value text) {
  const Value rgb = call("color2rgb", text);
  if (rgb.size() == 0) return {};
  const Value first = snapshot(rgb[1]);
  const Value fore = call("colornew", first[1][1], first[1][2], first[1][3]);
  const Value back = call("colornew", first[2][1], first[2][2], first[2][3]);
  return call("colorpairn", fore, back);
}

bool is_colour_pair(Value item) {
  const Value names = call("isobjclass", item);
  return names.size() > 0 && names[names.size()].text_or("").find("COLORPAIR") != std::string_view::npos;
}

Value colours_assign(Method& m) {
  const Value spec = m.args[1];
  if (!spec.is_array() && !spec.is_nil()) {
    vgs_rte(Err::argument_type, "Tb:GuiColorSpec require array of color pairs;or ColorPair objects or NIL");
    return m.self;
  }
  Value entries = make_array(spec.size());
  m.self[kGuiColours] = entries;
  for (int i = 1; i <= spec.size(); ++i) {
    const TemporaryScope temporaries;
    entries[i] = make_array(kEntrySize);
    const Value item = snapshot(spec[i]);
    Value pair;
    if (item.is_text() && item.type() != Type::memo) pair = pair_of(item);
    if (item.is_object() && is_colour_pair(item)) pair = item;
    if (pair.is_object()) {
      take_handles(pair, entries[i]);
    } else {
      vgs_rte(Err::argument_type,
              "Tb:GuiColorSpec element#" + std::to_string(i) + " is;not ColorPair object, element ignored");
    }
  }
  return m.self;
}

}  // namespace

void define_gui_colours(Class& c) { c.access("guicolorsp", colours_read).assign("guicolorsp", colours_assign); }

}  // namespace dv::browse
