// `_gListBox` and `_gComboBox`: list boxes shown in native widgets. The base class keeps the items and the state;
// `display` makes the widgets on first drawing and brings them up to date after that, item by item, so that the
// widget keeps what did not change. The widgets call back when the user highlights an item or moves the focus.
#include "forms/controls/list_box/list_box.h"

#include <memory>
#include <tuple>
#include <unordered_map>

#include "core/runtime.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/list_box.h"
#include "gui/layer/flat/screen.h"
#include "io/console/colour/rgb_table.h"
#include "io/console/positions.h"

namespace dv {

int _bb_glistbox_FocusCallback(DVvar* box, int gained);
int _bb_glistbox_SelectCallback(DVvar* box, int item);

namespace list_box {
namespace {

constexpr auto kTraceGuiObjects = mask1(0x10000);
constexpr int kOffScreen = -10000;
constexpr int kInsideCode = -2049;  // what a widget answers for its inside, which the members take as 1
constexpr int kColourPairs = 4;     // of the colour specification: item, current, focused item, focused current

// The entries of `classdata` that only this class uses.
enum GuiEntry : int { kDropList = 46, kFilterKeys = 47 };

WidgetHandle widget_of_box(Value box) { return entry(box, LBox::widget).integer_or(0); }
WidgetHandle drop_list_of(Value box) { return box[kClassData][kDropList].integer_or(0); }
bool is_drop_down(Value box) { return flag(box, LBox::drop_down); }
constexpr int kManySelections = 1;  // the bit of the style that lets the user choose several items
bool chooses_many(Value box) { return (entry(box, LBox::style).integer_or(0) & kManySelections) != 0; }
// The widget that holds the items.
WidgetHandle items_widget(Value box) { return is_drop_down(box) ? drop_list_of(box) : widget_of_box(box); }

// What the widgets are given as their control: a record that views the object without holding it, so that the object
// can die and its `axit` take the widgets away. One a box, for as long as its widgets live.
std::unordered_map<const ARR_HEAD*, std::unique_ptr<DVvar>>& views() {
  static std::unordered_map<const ARR_HEAD*, std::unique_ptr<DVvar>> made;
  return made;
}

DVvar* view_of(Value box) {
  std::unique_ptr<DVvar>& view = views()[box->head()];
  if (!view) {
    view = std::make_unique<DVvar>();
    view->VAR_TYPE = Type::object;
    view->VAR_STYPE = Mode::borrowed_plain;
    view->VAR_LINKS = 1;
    view->payload.shared.head = box->head();
  }
  return view.get();
}

struct Area {
  int x, y, width, height;
};

// The edges are pixels; the right and bottom ones name the last cell, which the box covers.
Area area_of(Value box) {
  const gui_io::Cell cell = gui_io::cell_size();
  const int top = entry(box, LBox::top).integer_or(0), left = entry(box, LBox::left).integer_or(0);
  const int bottom = entry(box, LBox::bottom).integer_or(top), right = entry(box, LBox::right).integer_or(left);
  return {left, top, std::max(right - left, 0) + cell.width, std::max(bottom - top, 0) + cell.height};
}

QFont* font_of(Value box) {
  QFont* font = toolkit_font(entry(box, LBox::font));
  return font ? font : gui_io::text_font();
}

std::string tip_of(Value box) { return std::string(entry(box, LBox::tooltip).text_or("")); }

void make_widgets(Value box) {
  const Area a = area_of(box);
  const bool multi = chooses_many(box);
  const std::string tip = tip_of(box);
  QFont* font = font_of(box);
  const int filter = box[kClassData][kFilterKeys].is_true() ? 1 : 0;
  WidgetHandle list = 0;
  if (is_drop_down(box)) {
    // Closed, the box is one row high; open, its list takes the rest of the rectangle.
    const int row = std::min(gui_io::cell_size().height, a.height);
    list = DvGuiListBox_Create(gui_io::kCurrentWindow, kOffScreen, kOffScreen, a.width, a.height - row, 0, font,
                               tip.c_str(), 0, 0);
    const WidgetHandle combo =
        DvGuiComboBox_Create(gui_io::kCurrentWindow, a.x, a.y, a.width, row, 0, font, tip.c_str());
    DvGuiComboBox_SetListBox(combo, list);
    DvGuiQWidget_SetNeedKeys(combo, filter);
    DvGuiComboBox_SetCallbacks(combo, view_of(box), _bb_glistbox_FocusCallback, _bb_glistbox_SelectCallback);
    entry(box, LBox::widget) = static_cast<double>(combo);
    box[kClassData][kDropList] = static_cast<double>(list);
  } else {
    list = DvGuiListBox_Create(gui_io::kCurrentWindow, a.x, a.y, a.width, a.height, 0, font, tip.c_str(), multi, 1);
    entry(box, LBox::widget) = static_cast<double>(list);
  }
  DvGuiQWidget_SetNeedKeys(list, filter);
  DvGuiListBox_SetCallbacks(list, view_of(box), _bb_glistbox_FocusCallback, _bb_glistbox_SelectCallback);
}

// The widget's items become the box's: changed ones are set anew, missing ones added, extra ones removed.
void update_items(Value box, WidgetHandle list) {
  const Value items = items_of(box);
  const int count = items.size();
  for (int i = 1; i <= count; ++i) {
    const Value record = items[i];
    const std::string text(record[Field::text].text_or(""));
    const int selectable = record[Field::selectable].is_true() ? 1 : 0, bitmap = record[Field::bitmap].is_true();
    if (i <= DvGuiListBox_Count(list)) {
      DvGuiListBox_SetItem(list, i, text.c_str(), selectable, bitmap);
    } else {
      DvGuiListBox_InsertItem(list, 0, text.c_str(), selectable, bitmap);
    }
  }
  while (DvGuiListBox_Count(list) > count) DvGuiListBox_RemoveItem(list, DvGuiListBox_Count(list));
}

// In a list of many selections the user chooses in the widget: its choices become the items' selected flags.
void read_selection(Value box) {
  const WidgetHandle list = items_widget(box);
  if (!list || !chooses_many(box)) return;
  const Value items = items_of(box);
  for (int i = 1; i <= std::min(items.size(), DvGuiListBox_Count(list)); ++i) {
    items[i][Field::selected] = DvGuiListBox_IsSelected(list, i);
  }
}

// The items' selected flags become the widget's choices; with one choice the current item is the selected one.
void show_selection(Value box, WidgetHandle list) {
  if (!chooses_many(box)) return;
  const Value items = items_of(box);
  for (int i = 1; i <= std::min(items.size(), DvGuiListBox_Count(list)); ++i) {
    DvGuiListBox_SelectItem(list, i, items[i][Field::selected].is_true() ? 1 : 0);
  }
}

// The first four items of the colours give the pairs by focus and selection; `guicolor` may replace them. A part
// that an item leaves empty leaves its slot empty, and the widget's own colour shows.
void set_colours(Value box, WidgetHandle list) {
  const Value own = entry(box, LBox::gui_color);
  const Value spec = own.is_text() && !own.is_empty() ? own : entry(box, LBox::colors);
  if (!spec.is_text()) return;
  const Value items = call("color2stra", spec);
  // The keys reach the box through INKEY, so the widget seldom holds the focus itself: the box's focus chooses.
  const int shift = flag(box, LBox::has_focus) ? 2 : 0;
  for (int pair = 1; pair <= kColourPairs; ++pair) {
    const int item = pair <= 2 ? pair + shift : pair;
    const RgbPair rgb = item <= items.size() ? vgsColorSpec2Rgb(items[item]) : RgbPair{};
    for (const auto& [slot, colour] : {std::pair{pair * 2 - 1, rgb.foreground}, std::pair{pair * 2, rgb.background}}) {
      const int red = colour == kNoRgb ? -1 : colour.red;
      DvGuiListBox_SetColor(list, slot, red, colour.green, colour.blue);
    }
  }
}

void display(Method& m) {
  const Value box = m.self;
  DV_TRACE(kTraceGuiObjects, "-> _gListBox:Display() %s\n", vgsCallstack());
  if (item_count(box) == 0) {
    vgs_rte(Err::developer_warning, "ListBox:Display(): no selectable items");
    return;
  }
  entry(box, LBox::displayed) = false;
  for (const LBox number : {LBox::current, LBox::top_item}) {
    entry(box, number) = std::clamp(entry(box, number).integer_or(0), 1, item_count(box));
  }
  const bool made = widget_of_box(box) == 0;
  if (made) make_widgets(box);
  const WidgetHandle list = items_widget(box);
  update_items(box, list);
  set_colours(box, list);
  const int current = current_item(box);
  // A new widget starts at the first visible item of the box; after that the user scrolls it, `settop` moves it, and
  // a new current item scrolls itself into view.
  if (made) DvGuiListBox_SetTopItem(list, entry(box, LBox::top_item).integer());
  DvGuiListBox_SetCurrentItem(list, current);
  show_selection(box, list);
  if (is_drop_down(box)) {
    DvGuiComboBox_SetCurItem(widget_of_box(box), current);
    if (flag(box, LBox::is_open) != DvGuiComboBox_IsOpen(widget_of_box(box))) {
      DvGuiComboBox_OpenListBox(widget_of_box(box), flag(box, LBox::is_open) ? 1 : 0);
    }
  }
  DvGuiQWidget_Show(widget_of_box(box));
  entry(box, LBox::displayed) = true;
  entry(box, LBox::value_changed) = false;
}

// The first visible item follows the widget once it is shown.
Value top_item(Method& m) {
  const WidgetHandle list = items_widget(m.self);
  return list ? Value(DvGuiListBox_TopItem(list)) : entry(m.self, LBox::top_item);
}

Value items_visible(Method& m) {
  const WidgetHandle list = items_widget(m.self);
  const int visible = list ? DvGuiListBox_ItemsVisible(list) : 0;
  if (visible > 0) return visible;
  const gui_io::Cell cell = gui_io::cell_size();
  return std::max(1, area_of(m.self).height / cell.height);
}

// A shown drop-down list is open when its pop-up is; a list that does not drop down always is.
Value is_open(Method& m) {
  if (!is_drop_down(m.self)) return true;
  const WidgetHandle combo = widget_of_box(m.self);
  return combo ? DvGuiComboBox_IsOpen(combo) : flag(m.self, LBox::is_open);
}

// hittest(nRow, nCol, [lPixel]): where the point is on the widget; 0 off it or before the first display.
Value hit_test(Method& m) {
  const WidgetHandle widget = widget_of_box(m.self);
  if (!widget) return 0;
  int y = m.args.integer_or(1, 0), x = m.args.integer_or(2, 0);
  if (!m.args.logical_or(3, false)) {
    const gui_io::Pixel at = gui_io::pixel_of(m.args.number_or(1, 0), m.args.number_or(2, 0));
    x = at.x;
    y = at.y;
  }
  const int code = is_drop_down(m.self) ? DvGuiComboBox_HitTest(widget, x, y) : DvGuiListBox_HitTest(widget, x, y);
  return code == kInsideCode ? 1 : code;
}

Value redraw_after(Method& m) {
  read_selection(m.self);
  m.inherited();
  if (flag(m.self, LBox::status) && flag(m.self, LBox::displayed)) send(m.self, "display");
  return m.self;
}

// The user may have clicked the keyboard focus into the widget without a word to the box.
Value has_focus(Method& m) {
  const WidgetHandle widget = widget_of_box(m.self);
  return flag(m.self, LBox::has_focus) || (widget != 0 && DvGuiQWidget_HasFocus(widget));
}

// The widget hands the keyboard focus back with the box, so that both tell the same. The box goes first: the widget's
// loss of focus then finds the box without it and does not give it up a second time from inside the toolkit.
Value kill_focus(Method& m) {
  redraw_after(m);
  if (const WidgetHandle widget = widget_of_box(m.self)) DvGuiQWidget_SetFocus(widget, 0);
  return m.self;
}

Value set_focus(Method& m) {
  m.inherited();
  if (const WidgetHandle widget = widget_of_box(m.self)) DvGuiQWidget_SetFocus(widget, 1);
  return m.self;
}

void forget_widgets(Value box) {
  const WidgetHandle widget = widget_of_box(box);
  if (widget == 0) return;
  DvGuiListBox_SetCallbacks(items_widget(box), nullptr, nullptr, nullptr);
  if (is_drop_down(box)) {
    DvGuiComboBox_SetCallbacks(widget, nullptr, nullptr, nullptr);
    DvGuiComboBox_Delete(widget);
  } else {
    DVGUIDeleteWidget(widget);
  }
  entry(box, LBox::widget) = Value();
  box[kClassData][kDropList] = Value();
  views().erase(box->head());
}

// The object goes: its widgets go with it, once, and call it back no more.
Value axit(Method& m) {
  DV_TRACE(kTraceGuiObjects, "-> _gListBox:Axit() self=%p %s\n", static_cast<const void*>(m.self->head()),
           vgsCallstack());
  forget_widgets(m.self);
  return {};
}

Value close(Method& m) {
  m.inherited();
  if (is_drop_down(m.self) && widget_of_box(m.self)) DvGuiComboBox_OpenListBox(widget_of_box(m.self), 0);
  return m.self;
}

// Resizing builds the widgets anew at the next display, scrolled as the old ones were.
Value rebuild_after(Method& m) {
  read_selection(m.self);
  m.inherited();
  if (const WidgetHandle list = items_widget(m.self)) entry(m.self, LBox::top_item) = DvGuiListBox_TopItem(list);
  forget_widgets(m.self);
  if (flag(m.self, LBox::displayed)) send(m.self, "display");
  return m.self;
}

// move(nRow, nCol, [xMeasure]): the box keeps its size, and its widget goes with it to the new corner. Without a
// measure the corner is in the one the box was made in.
Value move(Method& m) {
  const Value row = m.args[1], column = m.args[2];
  if (!row.is_numeric() || !column.is_numeric()) return m.self;
  const Value measure = m.args[3].is_nil() ? Value(entry(m.self, LBox::in_pixels)) : m.args[3];
  const int top = position_in_pixels(kVertical, row, 0, measure);
  const int left = position_in_pixels(kHorizontal, column, 0, measure);
  for (const auto& [near, far, to] :
       {std::tuple{LBox::top, LBox::bottom, top}, std::tuple{LBox::left, LBox::right, left}}) {
    const int from = entry(m.self, near).integer_or(0);
    entry(m.self, far) = entry(m.self, far).integer_or(from) + to - from;
    entry(m.self, near) = to;
  }
  if (const WidgetHandle widget = widget_of_box(m.self)) {
    const Area a = area_of(m.self);
    DVGUIMoveWidget(gui_io::kCurrentWindow, widget, a.x, a.y);
  }
  return m.self;
}

Value with_selection_read(Method& m) {
  read_selection(m.self);
  return m.inherited();
}

// firstselected and nextselected: the box keeps the position found.
Value search_selection(Method& m) {
  const Value found = with_selection_read(m);
  entry(m.self, LBox::selection_position) = found.integer_or(0);
  return found;
}

// A change of the selected flags that the base does not draw reaches the shown widget at once.
Value with_selection_shown(Method& m) {
  const Value answer = with_selection_read(m);
  if (const WidgetHandle list = items_widget(m.self)) show_selection(m.self, list);
  return answer;
}

// The widget's current item is the one the user sees; before the first display the box's own.
Value current_item_no(Method& m) {
  const WidgetHandle widget = widget_of_box(m.self);
  const int shown = !widget                ? 0
                    : is_drop_down(m.self) ? DvGuiComboBox_CurItem(widget)
                                           : DvGuiListBox_CurrentItem(widget);
  return shown > 0 ? shown : current_item(m.self);
}

// The widget follows an accepted item at once, also while the box is being drawn. The base leaves the selection
// block to a box with a widget: whether the user or the program chose the item, it learns it here, once.
Value assign_current_item(Method& m) {
  read_selection(m.self);
  m.inherited();
  const WidgetHandle widget = widget_of_box(m.self);
  if (!widget || !flag(m.self, LBox::status)) return {};
  DvGuiListBox_SetCurrentItem(items_widget(m.self), current_item(m.self));
  if (is_drop_down(m.self)) DvGuiComboBox_SetCurItem(widget, current_item(m.self));
  if (const Value block = entry(m.self, LBox::select_block); !block.is_nil()) {
    eval(block, m.self, current_item(m.self));
  }
  return {};
}

// settop(nItem): the base stores the first visible item; a shown widget scrolls to it.
Value set_top(Method& m) {
  m.inherited();
  const bool done = flag(m.self, LBox::status);
  if (const WidgetHandle list = items_widget(m.self); list && done) {
    DvGuiListBox_SetTopItem(list, entry(m.self, LBox::top_item).integer());
  }
  return done;
}

// A page scrolls the view and moves the current item by as many rows, onto one that can be chosen.
void page_by(Value box, int rows) {
  const int count = item_count(box);
  const int top = get(box, "topitem").integer_or(1);
  send(box, "settop", std::clamp(top + rows, 1, std::max(1, count)));
  send(box, "select", std::clamp(current_item(box) + rows, 1, std::max(1, count)));
  if (has_item(box, current_item(box)) && !is_selectable(box, current_item(box))) {
    send(box, rows < 0 ? Name("previtem") : Name("nextitem"));
  }
}

// scroll(nCode): what the scroll bar's arrows and pages ask of the widget.
void scroll(Method& m) {
  set_status(m.self, false);
  const Value code = m.args[1];
  if (!code.is_numeric()) return;
  const int page = std::max(1, get(m.self, "itemsvisib").integer_or(1));
  switch (static_cast<ScrollCode>(code.integer())) {
    case ScrollCode::line_up: send(m.self, "previtem"); break;
    case ScrollCode::line_down: send(m.self, "nextitem"); break;
    case ScrollCode::page_up: page_by(m.self, -page); break;
    case ScrollCode::page_down: page_by(m.self, page); break;
    default: return;
  }
  set_status(m.self, true);
}

// The items go from the widget too: with none left, display has nothing to draw and leaves it as it was.
Value clear(Method& m) {
  const Value done = m.inherited();
  if (const WidgetHandle list = items_widget(m.self)) {
    while (DvGuiListBox_Count(list) > 0) DvGuiListBox_RemoveItem(list, DvGuiListBox_Count(list));
  }
  return done;
}

// filterkeys: whether the widget takes its keys itself while the screen collects them; the readers turn it off.
Value filter_keys(Method& m) {
  const WidgetHandle list = items_widget(m.self);
  return list ? DvGuiQWidget_NeedKeys(list) : m.self[kClassData][kFilterKeys].is_true();
}

Value assign_filter_keys(Method& m) {
  if (!m.args[1].is_logical()) return {};
  m.self[kClassData][kFilterKeys] = m.args[1];
  const int filter = m.args[1].is_true() ? 1 : 0;
  for (const WidgetHandle widget : {widget_of_box(m.self), drop_list_of(m.self)}) {
    if (widget) DvGuiQWidget_SetNeedKeys(widget, filter);
  }
  return {};
}

// New colours go to the shown widget alone: the items stay as they are.
Value assign_gui_colour(Method& m) {
  m.inherited();
  if (const WidgetHandle list = items_widget(m.self); list && flag(m.self, LBox::status)) {
    set_colours(m.self, list);
    DvGuiListBox_Repaint(list);
  }
  return {};
}

Value assign_tooltip(Method& m) {
  m.inherited();
  if (const WidgetHandle widget = widget_of_box(m.self)) {
    DvGuiQWidget_SetToolTip(widget, std::string(entry(m.self, LBox::tooltip).text_or("")).c_str());
  }
  return {};
}

void init(Method& m) {
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5], m.args[6]);
  m.self[kClassData][kDropList] = Value();
  m.self[kClassData][kFilterKeys] = false;
}

}  // namespace
}  // namespace list_box

using namespace list_box;

// The widget highlighted an item: it becomes the box's current one.
int _bb_glistbox_SelectCallback(DVvar* object, int item) {
  const Value box(object);
  if (!box.is_object() || !has_item(box, item) || current_item(box) == item) return 0;
  const TemporaryScope temporaries;
  send(box, "select", item);
  return 0;
}

// The widget gained or lost the focus: the box's focus block learns it as `setfocus` and `killfocus` tell it.
int _bb_glistbox_FocusCallback(DVvar* object, int gained) {
  const Value box(object);
  if (!box.is_object() || flag(box, LBox::has_focus) == (gained != 0)) return 0;
  const TemporaryScope temporaries;
  send(box, gained != 0 ? Name("setfocus") : Name("killfocus"));
  return 0;
}

DV_CLASS(_gListBox, _glistboxn) {
  c.parent("_ListBox")
      .method("init", init, 7)
      .method("axit", axit, 1)
      .method("display", display, 2)
      .method("hittest", hit_test, 4)
      .method("setfocus", set_focus, 1)
      .method("killfocus", kill_focus, 1)
      .access("hasfocus", has_focus)
      .method("close", close, 1)
      .method("open", redraw_after, 1)
      .method("move", move, 5)
      .assign("bottom", rebuild_after)
      .assign("right", rebuild_after)
      .access("topitem", top_item)
      .access("itemsvisib", items_visible)
      .access("isopen", is_open)
      .assign("tooltip", assign_tooltip)
      .assign("guicolor", assign_gui_colour)
      .access("curritemno", current_item_no)
      .assign("curritemno", assign_current_item)
      .method("clear", clear, 1)
      .access("filterkeys", filter_keys)
      .assign("filterkeys", assign_filter_keys)
      .method("settop", set_top, 2)
      .method("scroll", scroll, 2)
      .method("firstselected", search_selection, 1)
      .method("nextselected", search_selection, 2)
      .access("selectedco", with_selection_read)
      .method("changeselected", with_selection_shown, 3)
      .method("deselectitem", with_selection_shown, 2)
      .method("clearselection", with_selection_shown, 1)
      .method("select", with_selection_read, 2);
}

DV_CLASS(_gComboBox, _gcombobox) {
  c.parent("_gListBox").method("init", [](Method& m) {
    m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5], m.args[6]);
    entry(m.self, LBox::drop_down) = true;
  });
}

}  // namespace dv
