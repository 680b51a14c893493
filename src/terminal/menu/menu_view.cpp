#include "terminal/menu/menu_view.h"

#include <cstdlib>

#include "core/keyboard/keys.h"
#include "core/value/access.h"
#include "forms/menu/item.h"
#include "forms/menu/menu.h"
#include "terminal/menu/keys.h"
#include "terminal/screen/screen.h"

namespace dv::menu {

int shown_position(Value menu, int position) {
  return position <= entry_count(menu) ? position : selectable_from(menu, entry_count(menu), -1);
}

MenuView::MenuView(Value menu, ColourItem hot_keys)
    : menu_(menu), colours_(colours_of(menu)), hot_key_colour_(_SHORTCOLO(colours_, hot_keys)) {}

void MenuView::draw_entries() const {
  for (int position = 1; position <= entry_count(menu_); ++position) {
    const TemporaryScope temporaries;
    draw(*entry_at(menu_, position), false);
  }
}

void MenuView::highlight(int position) const {
  if (const auto entry = entry_at(menu_, position)) draw(*entry, true);
}

void MenuView::write_caption(CellPos place, const Entry& entry, bool highlighted) const {
  if (!is_enabled(entry.item)) return write_at(place, entry.text, colour_item(colours_, kDisabledEntry));
  if (highlighted) return write_at(place, entry.text, colour_item(colours_, kCurrentEntry));
  const ScreenUpdate update;
  write_at(place, entry.text, colours_);
  write_hot_key(place, entry.text, Caption(entry.item).hot_key, hot_key_colour_);
}

void MenuView::place_submenu(int position) const {
  const auto entry = entry_at(menu_, position);
  const Value pull_down = entry ? get(entry->item, "data") : Value();
  if (!pull_down.is_object()) return;
  const CellPos place = submenu_place(*entry);
  if (get(pull_down, "top").number_or(-1) < 0) put(pull_down, "top", place.row);
  if (get(pull_down, "left").number_or(-1) < 0) put(pull_down, "left", place.col);
}

bool MenuView::run_action(Value item) {
  const Value id = get(item, "id");
  const bool ends = eval(get(item, "data"), item, id).logical_or(true);
  if (ends) menuChoiceId = id.integer();
  return ends;
}

bool MenuView::run_submenu(int position, Value pull_down) const {
  place_submenu(position);
  const ScopeExit close([&] { without_break([&] { send(pull_down, "close"); }); });
  return send(pull_down, "display").number_or(0) < 0;
}

int MenuView::wait_for_key(int position) const {
  call("setcursor", 0);
  const Value message = DISPLAYMES(item_at(menu_, position), colour_item(colours_, kMessageLine));
  const ScopeExit after([&] {
    without_break([&] {
      UNDISPLAYM(message);
      call("setcursor", 1);
    });
  });
  return call("inkeytrap", 0).integer_or(key::none);
}

void MenuView::leave_entry(int position) const {
  const auto entry = entry_at(menu_, position);
  if (!entry || !has_region(menu_)) return;
  if (send(entry->item, "ispopup").is_true()) {
    const Value pull_down = get(entry->item, "data");
    if (send(pull_down, "isopen").is_true()) send(pull_down, "close");
  }
  draw(*entry, false);
}

std::optional<MenuView::Step> MenuView::step_for(int key, int position) const {
  if (menu_[kInputBlock].is_block()) {
    const double answer = eval(snapshot(menu_[kInputBlock]), menu_, key).number();
    if (answer == 0) return std::nullopt;
    // NaN names no entry: the key moves nothing.
    return Step{held_to(std::abs(answer), 0, INT32_MAX, position), answer < 0};
  }
  if (key == key::escape || key == key::none) {
    menuChoiceId = 0;
    return std::nullopt;
  }
  if (leaves_on(key)) return std::nullopt;
  if (key == key::enter || key == key::space) return Step{position, true};
  const int move = key == key::page_up ? key::home : key == key::page_down ? key::end : key;
  if (const auto moved = position_after_move(menu_, move)) return Step{*moved};
  const int named = position_of_letter(menu_, key, entry_count(menu_));
  return named > 0 ? Step{named, true} : Step{position};
}

int MenuView::run() const {
  for (Loop pass;; pass.release_temporaries()) {
    if (item_count(menu_) > 0 && needs_layout(menu_)) show();
    int position = current_position(menu_);
    position = shown_position(menu_, position > 0 ? position : send(menu_, "getfirst").integer());
    if (position == 0) return kLeftWithoutChoice;
    if (position != current_position(menu_)) send(menu_, "select", position);

    highlight(position);
    const int key = wait_for_key(position);
    leave_entry(position);
    const std::optional<Step> step = step_for(key, position);
    if (!step) return kLeftWithoutChoice;
    if (step->position == 0 || !became_current(menu_, step->position)) continue;
    const int shown = shown_position(menu_, step->position);
    if (shown != step->position && !became_current(menu_, shown)) continue;
    if (!step->chosen) continue;

    highlight(shown);
    const std::optional<int> result = choose(shown, entry_at(menu_, shown)->item);
    leave_entry(shown);
    if (result) return *result;
  }
}

}  // namespace dv::menu
