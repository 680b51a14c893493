#include "terminal/menu/keys.h"

#include "core/keyboard/keys.h"
#include "core/language/language.h"
#include "core/settings.h"
#include "forms/menu/item.h"
#include "forms/menu/menu.h"
#include "terminal/menu/drawing.h"

namespace dv::menu {
namespace {

int step(Value menu, Name neighbour, Name near_end, Name far_end) {
  const int position = send(menu, neighbour).integer();
  return position > 0 ? position : send(menu, flags.wrap ? far_end : near_end).integer();
}

}  // namespace

std::optional<int> position_after_move(Value menu, int key) {
  switch (key) {
    case key::up:
    case key::left:
    case key::shift_tab: return step(menu, "getprev", "getfirst", "getlast");
    case key::down:
    case key::right:
    case key::tab: return step(menu, "getnext", "getlast", "getfirst");
    case key::home: return send(menu, "getfirst").integer();
    case key::end: return send(menu, "getlast").integer();
    default: return std::nullopt;
  }
}

int position_of_letter(Value menu, int key, int count) {
  if (!key::is_character(key)) return 0;
  const int letter = vgsNatLower(key);
  int by_initial = 0;
  for (int position = 1; position <= std::min(count, item_count(menu)); ++position) {
    const TemporaryScope temporaries;
    const Value item = item_at(menu, position);
    if (!is_selectable(item)) continue;
    const int hot_key = get(item, "shortkey").integer();
    if (hot_key == letter) return position;
    if (by_initial == 0 && hot_key == key::none && Caption(item).initial == letter) by_initial = position;
  }
  return by_initial;
}

bool became_current(Value menu, int position) {
  send(menu, "select", position);
  return position > 0 && current_position(menu) == position && is_enabled(item_at(menu, position));
}

}  // namespace dv::menu
