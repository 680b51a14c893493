// The classes `_gTopBar`, `_gPopUp` and `_gMenuItem`: menus that the main window's menu bar shows. Displaying the bar
// builds its tree through the flat functions; each item keeps the ids that the main window gave it.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/runtime.h"
#include "core/status.h"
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
constexpr Ivar kBuilt{"lbuilt"};
constexpr int kMenuBar = -1;
constexpr int kNoId = -1;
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
  if (key != 0 || !text.empty()) DVGUISetMenuItemAccel(menu_id, item_id, key, text.c_str());
}

void build_menu(Value menu, int id);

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
    if (item[kMenuId].integer() >= 0) build_menu(data, item[kMenuId].integer());
    return;
  }
  const int id = DVGUIAddMenuItem(parent_id, caption.c_str(), _bb_gmenu_ItemCallback, kept_for_callbacks(item), font);
  item[kMenuId] = id;
  if (id < 0) return;
  if (get(item, "checked").is_true()) DVGUISetMenuItemChecked(parent_id, id, 1);
  if (!is_enabled(item)) DVGUISetMenuItemEnabled(parent_id, id, 0);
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

// display(): builds the bar's tree in the main window, afresh when the items of any of its menus have changed.
// Choosing an item displays the bar again, from inside the item's callback, which must then find its menus standing.
void display_bar(Method& m) {
  const std::vector<Value> menus = menus_of(m.self);
  const bool changed = std::any_of(menus.begin(), menus.end(), [](Value menu) { return menu[kChanged].is_true(); });
  if (m.self[kBuilt].is_true() && !changed) return;
  DVGUIDelAllMenues();
  called_back().clear();
  forget_ids(m.self);
  for (const Value item : snapshot(m.self[kItems]).elements()) build_bar_entry(item);
  m.self[kBuilt] = true;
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
  if (m.self[kBuilt].is_true()) DVGUIDelAllMenues();
  called_back().clear();
  m.self[kBuilt] = false;
  m.super("clear");
}

Value axit_bar(Method& m) {
  if (m.self[kBuilt].is_true() && gui_mode()) DVGUIDelAllMenues();
  called_back().clear();
  return m.super("axit");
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
    DVGUISetMenuItemEnabled(m.self[kParentId].integer(), m.self[kMenuId].integer(), is_enabled(m.self));
  }
  return answer;
}

Value accelerator(Method& m) {
  const Value before = m.super("accelerator", m.args[1], m.args[2], m.args[3]);
  if (m.args.is_numeric(1) || m.args.is_text(2)) set_accelerator(m.self);
  return before;
}

// The text of the accelerator as the menu shows it; empty while the item is not in the bar.
Value accelerator_text(Method& m) {
  char text[64] = "";
  if (!has_ids(m.self)) return "";
  DVGUIGetMenuItemAccelString(m.self[kParentId].integer(), m.self[kMenuId].integer(), text, sizeof text);
  return std::string(text);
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
  send(item, "select");
  menuChoiceId = get(item, "id").integer_or(id);
  const Value data = get(item, "data");
  if (data.is_block()) eval(data, item);
  return 0;
}

DV_CLASS(_gTopBar, _gtopbarnew) {
  c.parent("_TopBar")
      .variable(kBuilt, Type::logical)
      .method("display", answering_nil(display_bar))
      .method("exec", exec_bar)
      .method("clear", answering_nil(clear_bar))
      .method("axit", axit_bar);
}

DV_CLASS(_gPopUp, _gpopupnew) { c.parent("_PopUp").method("display", answers({})).method("open", answers({})); }

DV_CLASS(_gMenuItem, _gmenuitemnew) {
  c.parent("_MenuItem")
      .assign("caption", assign_caption)
      .assign("checked", assign_checked)
      .assign("enabled", assign_enabled)
      .method("accelerator", accelerator, 3)
      .method("acceleratortext", accelerator_text);
}

}  // namespace dv
