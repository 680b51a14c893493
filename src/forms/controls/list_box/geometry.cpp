// `_ListBox`: where the box lies and how it looks, its blocks, its focus, and the open state of a drop-down list.
// The base draws nothing; its `display` only notes that the box is on the screen.
#include "core/status.h"
#include "core/text/text.h"
#include "forms/controls/list_box/list_box.h"
#include "io/console/positions.h"

namespace dv::list_box {
namespace {

constexpr size_t kFrameLength = 8;
constexpr int kSavedRegionSize = 5;  // {top, left, bottom, right, screen value}

// The elements of a saved region that hold the edges.
enum class Corner : int { top = 1, left = 2, bottom = 3, right = 4 };

bool is_saved_region(Value region) { return region.size() == kSavedRegionSize; }

void put_back(Value region) { send(std_io(), "restscr", region[1], region[2], region[3], region[4], region[5], true); }

// Keeps the saved region under the list in step with a moved edge: the old screen goes back while the box is shown,
// and the screen under the new rectangle is saved.
void new_save_screen(Var saved, Corner corner, Value position, bool restore) {
  if (!is_saved_region(saved) || Value(saved[corner]).number_or(-1) == position.number()) return;
  if (restore) put_back(saved);
  saved[corner] = position;
  const Value screen = send(std_io(), "savescr", saved[1], saved[2], saved[3], saved[4], true);
  saved = array_of(saved[1], saved[2], saved[3], saved[4], screen);
}

// Positions are kept in the internal measure, and read back in the measure in use.
Value in_pixels(const Dimension& dimension, Value position) { return position_in_pixels(dimension, position, 0, {}); }
Value in_measure(const Dimension& dimension, Value pixels) { return position_in_unit(dimension, pixels, {}); }

struct Edge {
  const char* name;
  LBox place;
  Corner corner;
  double above;  // the greatest value that is refused
  const Dimension& dimension;
};
const Edge kEdges[] = {{"top", LBox::top, Corner::top, 0, kVertical},
                       {"left", LBox::left, Corner::left, -1, kHorizontal},
                       {"bottom", LBox::bottom, Corner::bottom, 0, kVertical},
                       {"right", LBox::right, Corner::right, 0, kHorizontal}};

void add_edge(Class& c, const Edge& edge) {
  c.access(edge.name, [&edge](Method& m) { return in_measure(edge.dimension, entry(m.self, edge.place)); });
  c.assign(edge.name, [&edge](Method& m) -> Value {
    set_status(m.self, false);
    if (m.args[1].number_or(edge.above) <= edge.above) return {};
    entry(m.self, edge.place) = in_pixels(edge.dimension, m.args[1]);
    set_status(m.self, true);
    new_save_screen(entry(m.self, LBox::list_save), edge.corner, entry(m.self, edge.place),
                    flag(m.self, LBox::displayed));
    display_if_shown(m.self);
    return {};
  });
}

// The saved screen under the caption goes back when the caption moves or changes.
void drop_caption_region(Value box) {
  Var saved = entry(box, LBox::caption_save);
  if (!is_saved_region(saved)) return;
  put_back(saved);
  saved = make_array();
}

void add_caption_position(Class& c, const char* name, LBox place, const Dimension& dimension) {
  c.access(name, [place, &dimension](Method& m) { return in_measure(dimension, entry(m.self, place)); });
  c.assign(name, [place, &dimension](Method& m) -> Value {
    set_status(m.self, false);
    if (m.args[1].number_or(-1) < 0) return {};
    const Value before = snapshot(entry(m.self, place));
    entry(m.self, place) = in_pixels(dimension, m.args[1]);
    set_status(m.self, true);
    if (before.number() != entry(m.self, place).number()) drop_caption_region(m.self);
    return {};
  });
}

bool is_blank(Value text) { return text.is_nil() || (text.is_text() && trimmed(text.text()).empty()); }

Value assign_caption(Method& m) {
  set_status(m.self, false);
  const Value caption = m.args[1];
  if (!caption.is_text() && !caption.is_nil()) return {};
  const std::string before(entry(m.self, LBox::caption).text_or(""));
  entry(m.self, LBox::caption) = is_blank(caption) ? Value("") : caption;
  set_status(m.self, true);
  if (entry(m.self, LBox::caption).text() != before) drop_caption_region(m.self);
  return {};
}

// An ASSIGN under the status protocol: `accepts` judges the value and `stored` may stand in for it.
using Test = bool (*)(Value);
using Stand = Value (*)(Value);

void add_setting(Class& c, const char* name, LBox place, Test accepts, Stand stored = nullptr) {
  c.read_only(name, {kClassData, place}).assign(name, [place, accepts, stored](Method& m) -> Value {
    set_status(m.self, false);
    if (!accepts(m.args[1])) return {};
    entry(m.self, place) = stored ? stored(m.args[1]) : m.args[1];
    set_status(m.self, true);
    return {};
  });
}

bool is_text_or_nil(Value value) { return value.is_text() || value.is_nil(); }
bool is_text(Value value) { return value.is_text(); }
bool is_object_or_nil(Value value) { return value.is_object() || value.is_nil(); }
bool is_block_or_nil(Value value) { return value.is_block() || value.is_nil(); }
bool is_frame(Value value) {
  return value.is_nil() || (value.is_text() && (value.text().empty() || value.text().size() >= kFrameLength));
}
Value empty_is_text(Value value) { return is_blank(value) ? Value("") : value; }
Value empty_is_nil(Value value) { return is_blank(value) ? Value() : value; }
Value nil_is_empty(Value value) { return value.is_nil() ? Value("") : value; }

// An ASSIGN outside the status protocol.
void add_plain(Class& c, const char* name, LBox place, bool (*accepts)(Value self, Value value)) {
  c.read_only(name, {kClassData, place}).assign(name, [place, accepts](Method& m) -> Value {
    if (accepts(m.self, m.args[1])) entry(m.self, place) = m.args[1];
    return {};
  });
}

bool is_column(Value, Value value) { return value.number_or(0) > 0; }
bool is_marker(Value, Value value) { return value.is_text(); }

Value assign_drop_down(Method& m) {
  if (m.args[1].is_logical() && !flag(m.self, LBox::displayed)) entry(m.self, LBox::drop_down) = m.args[1];
  return {};
}

Value assign_vscroll(Method& m) {
  const Value bar = m.args[1];
  if (bar.is_object()) {
    entry(m.self, LBox::vscroll) = bar;
  } else if (bar.is_text() && equal_ignoring_case(bar.text(), "AUTO")) {
    entry(m.self, LBox::vscroll) = "AUTO";
  }
  return {};
}

// height([nHeight], [xMeasure]): the height in that measure.
Value height(Method& m) {
  const Value unit = m.args[2];
  if (m.args[1].number_or(-1) >= 0) entry(m.self, LBox::height) = position_in_pixels(kVertical, m.args[1], 0, unit);
  return position_in_unit(kVertical, entry(m.self, LBox::height), unit);
}

// The rows that show items, in the measure of `top` and `bottom`.
Value items_visible(Method& m) {
  double rows = get(m.self, "bottom").number_or(0) - get(m.self, "top").number_or(0);
  const Value frame = entry(m.self, flag(m.self, LBox::has_focus) ? LBox::hot_box : LBox::cold_box);
  if (frame.is_text() && frame.text().size() >= kFrameLength) rows -= 2;
  if (!flag(m.self, LBox::drop_down)) rows += 1;
  return std::max(0.0, rows);
}

const control::FocusPlaces kFocus{{kClassData, LBox::has_focus}, {kClassData, LBox::focus_block}};

void set_focus(Method& m) {
  set_status(m.self, false);
  if (control::take_focus(m.self, kFocus)) set_status(m.self, true);
}

void kill_focus(Method& m) {
  set_status(m.self, false);
  if (!control::give_up_focus(m.self, kFocus)) return;
  if (flag(m.self, LBox::drop_down) && get(m.self, "isopen").is_true()) send(m.self, "close");
  set_status(m.self, true);
}

void set_open(Value box, bool open) {
  const bool was_open = flag(box, LBox::is_open);
  entry(box, LBox::is_open) = open;
  if (flag(box, LBox::displayed)) send(box, "display", was_open);
}

void display(Method& m) {
  entry(m.self, LBox::displayed) = true;
  entry(m.self, LBox::value_changed) = false;
}

}  // namespace

void add_geometry(Class& c) {
  for (const Edge& edge : kEdges) add_edge(c, edge);
  add_caption_position(c, "caprow", LBox::caption_row, kVertical);
  add_caption_position(c, "capcol", LBox::caption_col, kHorizontal);
  c.read_only("caption", {kClassData, LBox::caption}).assign("caption", assign_caption);
  add_setting(c, "message", LBox::message, is_text_or_nil, empty_is_text);
  add_setting(c, "tooltip", LBox::tooltip, is_text_or_nil, empty_is_nil);
  add_setting(c, "coldbox", LBox::cold_box, is_frame, nil_is_empty);
  add_setting(c, "hotbox", LBox::hot_box, is_frame, nil_is_empty);
  add_setting(c, "colorspec", LBox::colors, is_text);
  add_setting(c, "guicolor", LBox::gui_color, is_text);
  add_setting(c, "font", LBox::font, is_object_or_nil);
  add_setting(c, "fblock", LBox::focus_block, is_block_or_nil);
  add_setting(c, "sblock", LBox::select_block, is_block_or_nil);
  add_setting(c, "inputblock", LBox::input_block, is_block_or_nil);
  add_plain(c, "columnleft", LBox::column_left, is_column);
  add_plain(c, "dropdownma", LBox::marker, is_marker);
  c.access("dropdown", [](Method& m) -> Value { return flag(m.self, LBox::drop_down); })
      .assign("dropdown", assign_drop_down)
      .read_only("vscroll", {kClassData, LBox::vscroll})
      .assign("vscroll", assign_vscroll)
      .access("height", [](Method& m) { return position_in_unit(kVertical, entry(m.self, LBox::height), true); })
      .assign("height", [](Method& m) { return send(m.self, "height", m.args[1], Value()); })
      .method("height", height, 3)
      .read_only("hasfocus", {kClassData, LBox::has_focus})
      .access("isopen",
              [](Method& m) -> Value { return !flag(m.self, LBox::drop_down) || flag(m.self, LBox::is_open); })
      .access("itemsvisib", items_visible)
      .method("setfocus", set_focus, 1)
      .method("killfocus", kill_focus, 1)
      .method(
          "open", [](Method& m) { set_open(m.self, true); }, 1)
      .method(
          "close", [](Method& m) { set_open(m.self, false); }, 1)
      .method("display", display, 2)
      .method("hittest", answers(0), 4)
      .method(
          "move", [](Method&) {}, 4);
}

}  // namespace dv::list_box
