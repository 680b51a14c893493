// `_tListBox` and `_tComboBox`: list boxes drawn on the character screen. The base class keeps the state; these draw
// the caption, the frame, the visible slice of the items with the current one set off, and the closed line of a
// drop-down list, and keep the screen that an open list covers.
#include "forms/controls/list_box/list_box.h"

#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/console/device.h"
#include "io/console/positions.h"
#include "terminal/controls/drawing.h"

namespace dv::list_box {
namespace {

constexpr auto kTraceTerminalObjects = mask1(0x10000);
constexpr size_t kFrameLength = 8;
constexpr int kSavedRegionSize = 5;

// The items of the colour specification.
enum Colour : int {
  kItem = 1,  // without focus
  kCurrent = 2,
  kFocusedItem = 3,
  kFocusedCurrent = 4,
  kBackground = 5,  // and the frame
  kCaption = 6,
  kHotKey = 7,
  kMarker = 8,
  kUnselectable = 9,
};

class Colours {
 public:
  explicit Colours(Value box) : spec_(get(box, "colorspec")) {}
  std::string operator[](Colour which) const { return controls::colour_item(spec_, which); }

 private:
  const Held spec_;
};

void write_at(int row, int column, std::string_view text, const std::string& colour) {
  const TemporaryScope temporaries;
  controls::write_at({row, column}, text, make_text(colour));
}

Value saved_region(int top, int left, int bottom, int right) {
  return array_of(top, left, bottom, right, send(std_io(), "savescr", top, left, bottom, right, true));
}

void restore(Var region) {
  if (region.size() != kSavedRegionSize) return;
  send(std_io(), "restscr", region[1], region[2], region[3], region[4], region[5], true);
  region = make_array();
}

struct Shown {
  std::string text;
  int hot_key = 0;  // the column of the hot key in the text, from 1; 0 for none
};

// "&&" shows as "&" and "& " stays; the first "&" before anything else marks the hot key and is not shown.
Shown shown_text(std::string_view text, int width) {
  Shown shown;
  for (size_t at = 0; at < text.size(); ++at) {
    const bool marker = text[at] == '&' && at + 1 < text.size();
    if (marker && shown.hot_key == 0 && text[at + 1] == '&') {
      shown.text += '&';
      ++at;
    } else if (marker && shown.hot_key == 0 && text[at + 1] != ' ') {
      shown.hot_key = static_cast<int>(shown.text.size()) + 1;
    } else {
      shown.text += text[at];
    }
  }
  shown.text.resize(std::max(width, 0), ' ');
  if (shown.hot_key > width) shown.hot_key = 0;
  return shown;
}

struct Box {
  int top, left, bottom, right;
};

// The smallest box that shows one item: closed line, frame and one row, as far as the box has them. An edge may lie
// at the end of the integers.
void keep_least_size(Value box, Box& edges, bool framed) {
  const bool drop_down = get(box, "dropdown").is_true();
  const int least = drop_down ? (framed ? 3 : 1) : (framed ? 2 : 0);
  const auto beyond = [least](int edge) {
    return static_cast<int>(std::min<int64_t>(int64_t{edge} + least, INT32_MAX));
  };
  if (int64_t{edges.bottom} - edges.top < least) {
    edges.bottom = beyond(edges.top);
    put(box, "bottom", edges.bottom);
  }
  if (int64_t{edges.right} - edges.left < least) {
    edges.right = beyond(edges.left);
    put(box, "right", edges.right);
  }
}

// What of the box lies on the screen, whose edges hold it as they hold a box that DISPBOX draws; false when that is
// nothing. A box far larger than the screen then costs no more than the screen.
bool hold_to_screen(Box& edges) {
  const int last_row = call("maxrow").integer_or(0), last_column = call("maxcol").integer_or(0);
  if (edges.top > last_row || edges.left > last_column || edges.bottom < 0 || edges.right < 0) return false;
  edges = {std::max(edges.top, 0), std::max(edges.left, 0), std::min(edges.bottom, last_row),
           std::min(edges.right, last_column)};
  return true;
}

void draw_closed_line(Value box, const Box& edges, const Colours& colours, bool focused) {
  const std::string marker(get(box, "dropdownma").text_or(""));
  const int width = edges.right - edges.left + 1;
  std::string line(items_of(box)[current_item(box)][Field::text].text_or(""));
  line.resize(std::max<int>(0, width - static_cast<int>(marker.size())), ' ');
  line.resize(std::max(width, 0), ' ');
  write_at(edges.top, edges.left, line, colours[focused ? kFocusedItem : kItem]);
  write_at(edges.top, edges.right - static_cast<int>(marker.size()) + 1, marker, colours[kMarker]);
}

// Moves the first visible item so that the current one is in the window.
int visible_top(Value box, int rows) {
  const int current = current_item(box);
  int top = entry(box, LBox::top_item).integer_or(1);
  if (current > top + rows - 1) {
    top = current - rows + 1;
  } else if (current < top) {
    top = current;
  }
  entry(box, LBox::top_item) = top;
  return top;
}

// The offset lets the last character of the longest text be shown.
int text_offset(Value box, int width) {
  const int limit = entry(box, LBox::longest_text).integer_or(0) - width + 1;
  Var offset = entry(box, LBox::column_left);
  if (offset.integer_or(1) > limit) {
    offset = std::max(1, limit);
  } else if (offset.integer_or(1) < 1) {
    offset = 1;
  }
  return offset.integer();
}

void draw_items(Value box, Box area, const Colours& colours, bool focused) {
  const int rows = area.bottom - area.top + 1, width = area.right - area.left + 1;
  const int top = visible_top(box, rows);
  entry(box, LBox::text_width) = width;
  const int offset = text_offset(box, width);
  const int first = std::max(1, top), last = std::min(first + rows - 1, item_count(box));
  const std::string colour = colours[focused ? kFocusedItem : kItem];
  for (int i = first; i <= last; ++i) {
    const Value record = items_of(box)[i];
    const std::string_view text = record[Field::text].text_or("");
    const Shown shown = shown_text(text.substr(std::min<size_t>(offset - 1, text.size())), width);
    const int row = i - top + area.top;
    const bool current = i == current_item(box);
    if (current) {
      write_at(row, area.left, shown.text, colours[focused ? kFocusedCurrent : kCurrent]);
    } else if (!record[Field::selectable].is_true()) {
      write_at(row, area.left, shown.text, colours[kUnselectable]);
    } else {
      write_at(row, area.left, shown.text, colour);
      if (shown.hot_key > 0) {
        write_at(row, area.left + shown.hot_key - 1, shown.text.substr(shown.hot_key - 1, 1), colours[kHotKey]);
      }
    }
  }
}

void draw_list(Value box, Box area, const Colours& colours, bool focused) {
  const Value frame = focused ? get(box, "hotbox") : get(box, "coldbox");
  if (!frame.is_empty()) {
    call("dispbox", area.top, area.left, area.bottom, area.right,
         std::string(frame.text().substr(0, kFrameLength)) + ' ', colours[kBackground]);
    area = {area.top + 1, area.left + 1, area.bottom - 1, area.right - 1};
  } else {
    call("dispbox", area.top, area.left, area.bottom, area.right, std::string(kFrameLength + 1, ' '),
         colours[kBackground]);
  }
  draw_items(box, area, colours, focused);
}

void draw_caption(Value box, const Colours& colours) {
  const std::string caption(get(box, "caption").text_or(""));
  if (caption.empty()) return;
  const int row = held_cell(get(box, "caprow"), 0), column = held_cell(get(box, "capcol"), 0);
  if (entry(box, LBox::caption_save).size() == 0) {
    entry(box, LBox::caption_save) = saved_region(row, column, row, column + static_cast<int>(caption.size()) - 1);
  }
  write_at(row, column, caption, colours[kCaption]);
}

void draw(Value box, Value was_open) {
  const bool drop_down = get(box, "dropdown").is_true(), focused = get(box, "hasfocus").is_true();
  if (drop_down && was_open.is_true() && !get(box, "isopen").is_true()) restore(entry(box, LBox::list_save));
  const Colours colours(box);
  draw_caption(box, colours);
  Box edges{held_cell(get(box, "top"), 0), held_cell(get(box, "left"), 0), held_cell(get(box, "bottom"), 0),
            held_cell(get(box, "right"), 0)};
  keep_least_size(box, edges, !get(box, "hotbox").is_empty() || !get(box, "coldbox").is_empty());
  if (!hold_to_screen(edges)) return;
  if (entry(box, LBox::list_save).size() == 0) {
    entry(box, LBox::list_save) = saved_region(edges.top, edges.left, edges.bottom, edges.right);
  }
  call("dispbegin");
  const ScopeExit end([] { without_break([] { call("dispend"); }); });
  if (drop_down) {
    draw_closed_line(box, edges, colours, focused);
    if (!get(box, "isopen").is_true()) return;
    ++edges.top;
  }
  draw_list(box, edges, colours, focused);
}

// display([lWasOpen])
void display(Method& m) {
  const Value box = m.self;
  DV_TRACE(kTraceObjects, "-> _tListBox:Display() %s\n", vgsCallstack());
  if (kTraceObjects.on()) call("_displobj_", box);
  if (item_count(box) == 0) {
    vgs_rte(Err::developer_warning, "ListBox:Display(): no selectable items");
    return;
  }
  const Value cursor = snapshot(call("setcursor", 0));
  entry(box, LBox::displayed) = false;
  for (const LBox number : {LBox::current, LBox::top_item}) {
    entry(box, number) = std::clamp(entry(box, number).integer_or(0), 1, item_count(box));
  }
  draw(box, m.args[1]);
  if (const Value message = get(box, "message"); !get(box, "getenabled").is_logical() && !message.is_empty()) {
    call("statusmess", message, Colours(box)[kCaption]);
  }
  call("setcursor", cursor);
  entry(box, LBox::displayed) = true;
  entry(box, LBox::value_changed) = false;
}

// A short specification keeps the box's remaining colours.
Value assign_colorspec(Method& m) {
  const Value given = m.args[1];
  const bool is_pairs = given.size() > 0 && given[1].is_array() && given[1].size() > 0 && given[1][1].is_text();
  const Value pairs = given.is_text() ? call("color2arr", given) : is_pairs ? given : make_array();
  if (pairs.size() == 0) return {};
  std::string spec = call("_arr2color", pairs).string();
  const Value current = call("color2stra", entry(m.self, LBox::colors));
  for (int i = pairs.size() + 1; i <= current.size(); ++i) spec += "," + current[i].string();
  entry(m.self, LBox::colors) = spec;
  return {};
}

// An empty list has nothing to scroll to.
void scroll(Method& m) {
  const Value code = m.args[1];
  if (!code.is_numeric()) return;
  if (item_count(m.self) == 0) return set_status(m.self, true);
  const int current = current_item(m.self), visible = get(m.self, "itemsvisib").integer_or(0);
  switch (static_cast<ScrollCode>(code.integer())) {
    case ScrollCode::line_up: send(m.self, "previtem"); break;
    case ScrollCode::line_down: send(m.self, "nextitem"); break;
    case ScrollCode::page_up:
      send(m.self, "select", std::max(1, current - visible));
      if (!is_selectable(m.self, current_item(m.self))) send(m.self, "previtem");
      break;
    case ScrollCode::page_down:
      send(m.self, "select", std::min(item_count(m.self), current + visible));
      if (!is_selectable(m.self, current_item(m.self))) send(m.self, "nextitem");
      break;
  }
  set_status(m.self, true);
}

// setfocus and killfocus draw anew when the base changed the focus.
Value redraw_after(Method& m) {
  m.inherited();
  if (flag(m.self, LBox::status)) send(m.self, "display");
  return m.self;
}

// A drop-down list puts back what was under it.
Value axit(Method& m) {
  DV_TRACE(kTraceTerminalObjects, "-> _tListBox:Axit() self=%p links=%d ARR_LINKS=%d ARR_HEAD=%p %s\n",
           static_cast<const void*>(m.self.record()), static_cast<int>(m.self->VAR_LINKS),
           static_cast<int>(m.self->head()->ARR_LINKS), static_cast<const void*>(m.self->head()), vgsCallstack());
  if (get(m.self, "dropdown").is_true()) restore(entry(m.self, LBox::list_save));
  return {};
}

void init(Method& m) { m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5], m.args[6]); }

}  // namespace
}  // namespace dv::list_box

namespace dv {

using namespace list_box;

DV_CLASS(_tListBox, _tlistboxn) {
  c.parent("_ListBox")
      .method("init", init, 7)
      .method("axit", axit, 1)
      .assign("colorspec", assign_colorspec)
      .method("display", display, 2)
      .method("hittest", answers(0), 4)
      .method("setfocus", redraw_after, 1)
      .method("killfocus", redraw_after, 1)
      .method("scroll", scroll, 2)
      .access("topitem", [](Method& m) -> Value { return entry(m.self, LBox::top_item); });
}

DV_CLASS(_tComboBox, _tcombobox) {
  c.parent("_tListBox").method("init", [](Method& m) {
    m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5], m.args[6]);
    entry(m.self, LBox::drop_down) = true;
  });
}

}  // namespace dv
