// The classes `_gTopBar`, `_gPopUp` and `_gMenuItem`: menus that the main window's menu bar shows. Displaying the bar
// builds its tree through the flat functions; each item keeps the ids that the main window gave it.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/runtime.h"
#include "core/status.h"
#include "core/value/lifetime.h"
#include "forms/menu/item.h"
#include "forms/menu/menu.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/main_window.h"
#include "io/base/members.h"
#include "io/console/status_message.h"

namespace dv {

int _bb_gmenu_ItemCallback(int id, DVvar* object, int activated);

namespace {

using namespace menu;

constexpr Ivar kMenuId{"imenuid"}, kParentId{"iparentid"}, kAccelerator{"iaccellkey"}, kAcceleratorText{"caccelltxt"};
constexpr Ivar kAcceleratorSet{"isaccelset"}, kCargo{"cargo"}, kItemParent{"oparent"}, kEnabled{"lenabled"};
constexpr Ivar kBuilt{"lbuilt"}, kVisible{"lvisible"};
constexpr int kMenuBar = -1;
constexpr int kNoId = -1;
// The Sub-Windows pull-down of the application menu has this id, and the entry of window n the id that is n more.
constexpr int kSubWindowsId = 9500, kLastSubWindowId = 9699;
enum AcceleratorPart { kAcceleratorsKey = 1, kAcceleratorsText = 2 };

// The layer keeps a record of each item that it calls back; these are they, for as long as the bar's tree stands.
std::vector<std::unique_ptr<Held>>& called_back() {
  static std::vector<std::unique_ptr<Held>> items;
  return items;
}

DVvar* kept_for_callbacks(Value item) {
  called_back().push_back(std::make_unique<Held>(item));
  return called_back().back()->record();
}

bool has_ids(Value item) { return item[kMenuId].integer_or(kNoId) >= 0 && item[kParentId].is_numeric(); }

void forget_ids(Value menu) {
  for (const Value item : snapshot(menu[kItems]).elements()) {
    item[kMenuId] = kNoId;
    item[kParentId] = kNoId;
    item[kAcceleratorSet] = false;
    const Value data = get(item, "data");
    if (is_pull_down(data)) forget_ids(data);
  }
}

std::string caption_of(Value item) { return get(item, "caption").string(); }

void set_accelerator(Value item) {
  if (!has_ids(item)) return;
  const int menu_id = item[kParentId].integer(), item_id = item[kMenuId].integer();
  const int key = item[kAccelerator].integer_or(0);
  const std::string text(item[kAcceleratorText].text_or(""));
  if (key != 0 || !text.empty()) item[kAcceleratorSet] = DVGUISetMenuItemAccel(menu_id, item_id, key, text.c_str());
}

void build_menu(Value menu, int id);

// The bar being built, whose `aassigned` lists the toolkit ids of its entries. It holds no items, so that an item
// that nothing else holds goes, and takes its entry along.
Value building_bar;

void note_assigned(Value item) {
  if (building_bar.is_object() && item[kMenuId].integer_or(kNoId) >= 0) building_bar[kAssigned].append(item[kMenuId]);
}

void build_item(Value item, int parent_id) {
  const std::string caption = caption_of(item);
  QFont* font = toolkit_font(get(item, "font"));
  item[kParentId] = parent_id;
  if (is_separator(item)) {
    item[kMenuId] = kNoId;
    DVGUIAddMenuSeparator(parent_id);
    return;
  }
  const Value data = get(item, "data");
  if (is_pull_down(data)) {
    item[kMenuId] = DVGUIAddMenu(parent_id, caption.c_str(), font);
    note_assigned(item);
    if (item[kMenuId].integer() >= 0) build_menu(data, item[kMenuId].integer());
    return;
  }
  const int id = DVGUIAddMenuItem(parent_id, caption.c_str(), _bb_gmenu_ItemCallback, kept_for_callbacks(item), font);
  item[kMenuId] = id;
  if (id < 0) return;
  note_assigned(item);
  if (get(item, "checked").is_true()) DVGUISetMenuItemChecked(parent_id, id, 1);
  if (!item[kEnabled].is_true()) DVGUISetMenuItemEnabled(parent_id, id, 0);
  set_accelerator(item);
}

void build_menu(Value menu, int id) {
  for (const Value item : snapshot(menu[kItems]).elements()) build_item(item, id);
}

// A command on the bar itself has no menu of its own to hold it, so it gets one that holds only it.
void build_bar_entry(Value item) {
  const Value data = get(item, "data");
  if (is_pull_down(data) || is_separator(item)) return build_item(item, kMenuBar);
  const std::string caption = caption_of(item);
  const int holder = DVGUIAddMenu(kMenuBar, caption.c_str(), toolkit_font(get(item, "font")));
  if (holder >= 0) build_item(item, holder);
}

// The pull-downs of the tree, the bar's own first, each once.
std::vector<Value> menus_of(Value bar) {
  std::vector<Value> menus{bar};
  Path path;
  path.enter(bar);
  for (size_t next = 0; next < menus.size(); ++next) {
    for (const Value item : snapshot(menus[next][kItems]).elements()) {
      const Value data = get(item, "data");
      if (is_pull_down(data) && path.enter(data)) menus.push_back(data);
    }
  }
  return menus;
}

// The bar leaves the main window; its items keep no ids.
void take_down(Value bar) {
  if (bar[kBuilt].is_true() && gui_mode()) DVGUIDelAllMenues();
  forget_ids(bar);
  called_back().clear();
  bar[kAssigned] = make_array();
  bar[kBuilt] = false;
  bar[kVisible] = false;
}

// display(): builds the bar's tree in the main window, afresh when the items of any of its menus have changed.
// Choosing an item displays the bar again, from inside the item's callback, which must then find its menus standing.
void display_bar(Method& m) {
  const std::vector<Value> menus = menus_of(m.self);
  const bool changed = std::any_of(menus.begin(), menus.end(), [](Value menu) { return menu[kChanged].is_true(); });
  if (m.self[kBuilt].is_true() && !changed) return;
  take_down(m.self);
  const ScopedValue building(building_bar, m.self);
  for (const Value item : snapshot(m.self[kItems]).elements()) build_bar_entry(item);
  m.self[kBuilt] = true;
  m.self[kVisible] = true;
  for (const Value menu : menus) menu[kChanged] = false;
}

// exec(): runs the bar, as its items now stand, from the keyboard and answers the id of the item chosen, or 0.
Value exec_bar(Method& m) {
  menuChoiceId = 0;
  send(m.self, "display");
  DVGUIExecMenuBar();
  return menuChoiceId;
}

void clear_bar(Method& m) {
  take_down(m.self);
  m.super("clear");
}

Value axit_bar(Method& m) {
  take_down(m.self);
  return m.super("axit");
}

// init([nRow], [nLeft], [nRight], [lPixel], [x]): the bar is not in the main window until it is displayed.
void init_bar(Method& m) {
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5]);
  m.self[kBuilt] = false;
  m.self[kVisible] = false;
  m.self[kAssigned] = make_array();
}

// assigned([nId]): whether the bar has the toolkit entry of that id in the main window; without an id, the ids of
// all its entries.
Value assigned(Method& m) {
  const Value ids = m.self[kAssigned];
  if (!m.args.is_numeric(1)) return call("aclone", ids);
  for (const Value id : snapshot(ids).elements()) {
    if (id.integer_or(kNoId) == m.args.integer(1)) return true;
  }
  return false;
}

// The bar that a menu hangs in, through the items that carry the pull-downs; NIL for none.
Value bar_of(Value menu) {
  Path path;
  while (is_pull_down(menu) && path.enter(menu)) {
    const Value carrier = get(menu, "oparent");
    if (!is_item(carrier)) return {};
    menu = carrier[kItemParent];
  }
  return is_bar(menu) && menu.is_a("_gTopBar") ? menu : Value();
}

// display(...): a pull-down of a bar opens there, with its current item highlighted; the bar is built first when it
// is out of date. A pull-down of no bar has no toolkit menu to show.
Value display_pull_down(Method& m) {
  const Value answer = m.super("display", m.args[1], m.args[2]);
  const Value bar = bar_of(m.self);
  if (!bar.is_object()) return answer;
  send(bar, "display");
  const Value carrier = get(m.self, "oparent");
  if (!has_ids(carrier) || !DVGUIShowMenu(carrier[kMenuId].integer())) return answer;
  const Value current = item_at(m.self, current_position(m.self));
  if (current.is_object()) send(current, "_setcurrent");
  return answer;
}

// The caption goes to the entry as it stands: a pull-down's through its own id, an item's through its menu's.
Value assign_caption(Method& m) {
  const Value answer = m.inherited();
  if (!has_ids(m.self)) return answer;
  const std::string caption = caption_of(m.self);
  if (is_pull_down(get(m.self, "data"))) {
    DVGUISetMenuCaption(m.self[kMenuId].integer(), caption.c_str());
  } else {
    DVGUISetMenuItemCaption(m.self[kParentId].integer(), m.self[kMenuId].integer(), caption.c_str());
  }
  return answer;
}

Value assign_checked(Method& m) {
  const Value answer = m.inherited();
  if (has_ids(m.self)) {
    DVGUISetMenuItemChecked(m.self[kParentId].integer(), m.self[kMenuId].integer(), get(m.self, "checked").is_true());
  }
  return answer;
}

Value assign_enabled(Method& m) {
  const Value answer = m.inherited();
  if (has_ids(m.self)) {
    DVGUISetMenuItemEnabled(m.self[kParentId].integer(), m.self[kMenuId].integer(), m.self[kEnabled].is_true());
  }
  return answer;
}

Value accelerator(Method& m) {
  const Value before = m.super("accelerator", m.args[1], m.args[2], m.args[3]);
  if (m.args.is_numeric(1) || m.args.is_text(2)) set_accelerator(m.self);
  return before;
}

// The text of the accelerator as the menu shows it; empty while the item has none in the bar.
Value accelerator_text(Method& m) {
  char text[64] = "";
  if (!has_ids(m.self) || !m.self[kAcceleratorSet].is_true()) return "";
  DVGUIGetMenuItemAccelString(m.self[kParentId].integer(), m.self[kMenuId].integer(), text, sizeof text);
  return std::string(text);
}

// A sub-window entry knows the window it brings forward.
void note_window_number(Value item) {
  const int id = get(item, "id").integer_or(0);
  if (id > kSubWindowsId && id <= kLastSubWindowId && !item[kCargo].is_numeric()) item[kCargo] = id - kSubWindowsId;
}

// init(cCaption, [data], [nKey], [message], [nId], [x]): the item has no toolkit entry until a bar shows it.
void init_item(Method& m) {
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5], m.args[6]);
  m.self[kMenuId] = kNoId;
  m.self[kParentId] = kNoId;
  m.self[kAcceleratorSet] = false;
  note_window_number(m.self);
}

// The entry leaves the bar with its item; a pull-down's takes the pull-down's entries along. A command item is held
// by the bar while its entry stands, a pull-down's item by its pull-down until another item takes that over.
Value axit_item(Method& m) {
  if (has_ids(m.self) && gui_mode()) {
    if (is_pull_down(get(m.self, "data"))) {
      DVGUIDelMenu(m.self[kMenuId].integer());
    } else {
      DVGUIDelMenuItem(m.self[kParentId].integer(), m.self[kMenuId].integer());
    }
  }
  m.self[kMenuId] = kNoId;
  return m.super("axit");
}

// _setcurrent(): the entry is highlighted in its open pull-down.
Value set_current(Method& m) {
  return has_ids(m.self) && DVGUISetMenuItemCurrent(m.self[kParentId].integer(), m.self[kMenuId].integer());
}

Value select_item(Method& m) {
  m.super("select");
  send(m.self, "_setcurrent");
  return m.self;
}

// enabled: what the menu shows, while the item has an entry there.
Value enabled(Method& m) {
  if (!has_ids(m.self)) return m.inherited();
  const int shown = DVGUIMenuItemEnabled(m.self[kParentId].integer(), m.self[kMenuId].integer());
  return shown < 0 ? m.inherited() : Value(shown == 1);
}

Value assign_id(Method& m) {
  const Value answer = m.inherited();
  note_window_number(m.self);
  return answer;
}

// The chosen item becomes current in each menu above it, without opening them again while the menu closes.
void make_current(Value item) {
  Path path;
  for (Value holder = item[kItemParent]; (is_bar(holder) || is_pull_down(holder)) && path.enter(holder);) {
    const int position = send(holder, "itempos", item).integer_or(0);
    if (position == 0) return;
    send(holder, "select", position);
    item = is_bar(holder) ? Value() : get(holder, "oparent");
    if (!is_item(item)) return;
    holder = item[kItemParent];
  }
}

}  // namespace

// The menu item's call when it is highlighted (0) or chosen (1).
int _bb_gmenu_ItemCallback(int id, DVvar* object, int activated) {
  const Held item(object);
  if (!item.is_object() || !is_item(item)) return 0;
  const TemporaryScope temporaries;
  const Value message = get(item, "message");
  vgsStatBarMsg(message.is_text() ? std::string(message.text()).c_str() : "");
  if (activated != 1) return 0;
  make_current(item);
  menuChoiceId = get(item, "id").integer_or(id);
  const Value data = get(item, "data");
  if (data.is_block()) eval(data, item);
  return 0;
}

DV_CLASS(_gTopBar, _gtopbarnew) {
  c.parent("_TopBar")
      .variable(kBuilt, Type::logical)
      .method("init", init_bar, 5)
      .method("display", answering_nil(display_bar), 2)
      .method("exec", exec_bar)
      .method("clear", answering_nil(clear_bar))
      .method("axit", axit_bar)
      .method("assigned", assigned, 1);
}

DV_CLASS(_gPopUp, _gpopupnew) { c.parent("_PopUp").method("display", display_pull_down, 2); }

DV_CLASS(_gMenuItem, _gmenuitemnew) {
  c.parent("_MenuItem")
      .method("init", init_item, 6)
      .method("axit", axit_item)
      .method("select", select_item)
      .method("_setcurrent", set_current)
      .assign("caption", assign_caption)
      .assign("checked", assign_checked)
      .access("enabled", enabled)
      .assign("enabled", assign_enabled)
      .assign("id", assign_id)
      .method("accelerator", accelerator, 3)
      .method("acceleratortext", accelerator_text);
}

}  // namespace dv
