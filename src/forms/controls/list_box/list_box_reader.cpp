// LISTBOXHANDLER: the reader of list boxes. Inside READ the keys that lead elsewhere leave the box; outside READ the
// same keys move inside it.
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "forms/controls/list_box/list_box.h"
#include "forms/controls/reader_frame.h"

namespace dv::list_box {
namespace {

using controls::KeyRule;
using controls::Step;
using enum ExitState;

constexpr int kListEvents = 510;  // the event mask of its key wait

bool is_list_box(Value object) { return controls::is_of_class(object, "_listbox"); }

bool has_scroll_bar(Value box) {
  const Value bar = get(box, "vscroll");
  return bar.is_text() || bar.is_object();
}

bool is_click(int key) { return key >= key::left_down && controls::setting_lists(gset::list_box_mouse_keys, key); }
bool is_other_mouse_event(int key) { return key >= key::first_mouse && key <= key::first_mouse + 34; }
bool is_character(int key) { return key::is_character(key); }

// A key or a list of keys: whether it names `key`.
bool names_key(Value keys, int key) {
  if (keys.is_numeric()) return keys.integer() == key;
  for (const Value element : keys.elements()) {
    if (element.is_numeric() && element.integer() == key) return true;
  }
  return false;
}

class ListReading : public controls::ControlReading {
 public:
  ListReading(Value box, Value open_keys, Value close_keys)
      : ControlReading(box, kTraits), open_keys_(open_keys), close_keys_(close_keys) {}

  int result() const { return result_; }

 private:
  static constexpr controls::ReaderTraits kTraits{
      .title = "ListBoxHandler", .accepts = is_list_box, .event_mask = kListEvents, .takes_keypress = true};
  static const KeyRule<ListReading> kKeys[];

  void start() override { put(object(), "filterkeys", false); }

  Step handle(int key) override;

  bool opens_or_closes(int key) const {
    const bool opens = names_key(open_keys_, key), closes = !opens && names_key(close_keys_, key);
    if (opens) send(object(), "open");
    if (closes) send(object(), "close");
    return opens || closes;
  }

  int buffer() const { return get(object(), "buffer").integer_or(0); }
  int count() const { return get(object(), "itemcount").integer_or(0); }
  bool current_is_selectable() const {
    const Value item = send(object(), "getitem", buffer());
    return item.size() >= static_cast<int>(Field::selectable) && item[Field::selectable].is_true();
  }

  Step escape(int) {
    result_ = 0;
    return leave(ExitState::escape);
  }
  Step confirm(int) {
    result_ = buffer();
    return leave(enter);
  }
  Step space(int key) { return get(object(), "selectbysp").is_true() ? confirm(key) : search(key); }

  Step move(std::string_view message) const {
    send(object(), Name(message));
    return Step::read_on;
  }
  Step first(int) { return move("firstitem"); }
  Step previous(int) { return move("previtem"); }
  Step next(int) { return move("nextitem"); }
  Step last(int) {
    send(object(), "select", count());
    if (!current_is_selectable()) send(object(), "previtem");
    return Step::read_on;
  }

  // Inside READ these leave the box; outside it they move.
  Step leave_or(ExitState state, Step (ListReading::*otherwise)(int), int key) {
    return in_read() ? leave(state) : (this->*otherwise)(key);
  }
  Step down_or_last(int key) { return leave_or(down, &ListReading::last, key); }
  Step up_or_first(int key) { return leave_or(up, &ListReading::first, key); }
  Step top_or_first(int key) { return leave_or(top, &ListReading::first, key); }
  Step bottom_or_last(int key) { return leave_or(bottom, &ListReading::last, key); }
  Step up_or_scroll_left(int key) { return leave_or(up, &ListReading::scroll_left, key); }
  Step down_or_scroll_right(int key) { return leave_or(down, &ListReading::scroll_right, key); }
  Step write_or_page_up(int key) { return leave_or(write, &ListReading::page_up, key); }
  Step write_or_page_down(int key) { return leave_or(write, &ListReading::page_down, key); }

  Step shift_text(int direction) const {
    const int half = (get(object(), "right").integer_or(0) - get(object(), "left").integer_or(0)) / 2;
    put(object(), "columnleft", std::max(1, get(object(), "columnleft").integer_or(1) + direction * half));
    send(object(), "display");
    return Step::read_on;
  }
  Step scroll_left(int) { return shift_text(-1); }
  Step scroll_right(int) { return shift_text(1); }

  // A page move that changed nothing writes inside READ.
  Step page(ScrollCode code, int direction) {
    const int before = buffer();
    if (has_scroll_bar(object())) {
      send(object(), "scroll", static_cast<int>(code));
    } else {
      const int top_item = get(object(), "topitem").integer_or(0);
      const int rows = direction * visible_;
      put(object(), "topitem", std::clamp(top_item + rows, 1, std::max(1, count())));
      send(object(), "select", std::clamp(before + rows, 1, std::max(1, count())));
    }
    if (!current_is_selectable()) move(direction < 0 ? "previtem" : "nextitem");
    return in_read() && buffer() == before ? leave(write) : Step::read_on;
  }
  Step page_up(int) { return page(ScrollCode::page_up, -1); }
  Step page_down(int) { return page(ScrollCode::page_down, 1); }

  Step wheel(int key) {
    if (!vgsGlobSettingL(gset::list_box_wheel, true)) return Step::read_on;
    return move(key == key::wheel_up ? "previtem" : "nextitem");
  }

  // A click off the box leaves it; one on an item confirms it where the settings say so. Other hit codes read on.
  Step click(int key) {
    const int hit = hit_at_click();
    if (hit == 0) {
      if (in_read()) set_state(mouse);
      return Step::leave;
    }
    if (hit < 0) return Step::read_on;
    const bool release_ends = key == key::left_up && vgsGlobSettingL(gset::list_box_click_ends, true);
    if (release_ends || (key != key::left_up && get(object(), "selectbysi").is_true())) return leave(enter);
    return Step::read_on;
  }

  Step ignore(int) { return Step::read_on; }

  Step search(int key) {
    const Value found = send(object(), "findtext", std::string(1, static_cast<char>(key)), Value(), false, Value(),
                             Value(), Value(), true);
    result_ = found.integer_or(0);
    if (result_ > 0) send(object(), "select", result_);
    return Step::read_on;
  }

  const Value open_keys_, close_keys_;
  int visible_ = 0;
  int result_ = 0;
};

const KeyRule<ListReading> ListReading::kKeys[] = {
    {{.codes = {key::escape}}, {}, &ListReading::escape},
    {{.codes = {key::enter, key::ctrl_enter}}, {}, &ListReading::confirm},
    {{.codes = {key::space}}, {}, &ListReading::space},
    {{.codes = {key::home}}, {}, &ListReading::first},
    {{.codes = {key::end}}, {}, &ListReading::last},
    {{.codes = {key::ctrl_down, key::ctrl_right}}, {}, &ListReading::down_or_last},
    {{.codes = {key::up}, .characters = "-"}, {}, &ListReading::previous},
    {{.codes = {key::down}, .characters = "+"}, {}, &ListReading::next},
    {{.codes = {key::ctrl_up, key::ctrl_left}}, {}, &ListReading::up_or_first},
    {{.codes = {key::left}}, {}, &ListReading::up_or_scroll_left},
    {{.codes = {key::right}}, {}, &ListReading::down_or_scroll_right},
    {{.codes = {key::ctrl_home}}, {}, &ListReading::top_or_first},
    {{.codes = {key::ctrl_end}}, {}, &ListReading::bottom_or_last},
    {{.codes = {key::page_up}}, {}, &ListReading::page_up},
    {{.codes = {key::page_down}}, {}, &ListReading::page_down},
    {{.codes = {key::ctrl_page_up}}, {}, &ListReading::write_or_page_up},
    {{.codes = {key::ctrl_page_down}}, {}, &ListReading::write_or_page_down},
    {{.codes = {key::tab}}, down},
    {{.codes = {key::shift_tab}}, up},
    {{.codes = {key::wheel_up, key::wheel_down}}, {}, &ListReading::wheel},
    {{.test = is_click}, {}, &ListReading::click},
    {{.test = is_other_mouse_event}, {}, &ListReading::ignore},
    {{.test = is_character}, {}, &ListReading::search},
};

Step ListReading::handle(int key) {
  send(object(), "display");
  visible_ = get(object(), "itemsvisib").integer_or(0);
  if (get(object(), "dropdown").is_true() && opens_or_closes(key)) return Step::read_on;
  return dispatch(kKeys, key);
}

}  // namespace

// LISTBOXHANDLER(oList, [xIgnored], [xOpenKeys], [xCloseKeys]): the item confirmed, the last one found by its letter,
// or 0 after Esc.
DV_PROCEDURE(listboxhan) {
  ListReading reading(frame.args[0], frame.args[2], frame.args[3]);
  return reading.run().is_nil() ? 0 : reading.result();
}

}  // namespace dv::list_box
