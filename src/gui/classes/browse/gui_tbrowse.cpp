// The class `_gTBrowse`: the browse of GUI mode. Its grid holds the rows; the browse answers the grid's calls for
// skips and ends through its own blocks, and forwards navigation to the grid, which stays where the data lets it.
#include <array>
#include <cstdint>

#include "core/global_settings.h"
#include "core/keyboard/key_buffer.h"
#include "core/status.h"
#include "forms/browse/browse.h"
#include "gui/classes/browse/gui_browse.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/classes/support/native.h"

namespace dv {
namespace gui_browse {
namespace {

using namespace browse;

constexpr int kLongSkip = 1000;
enum ClickAction : int { kClickLine = 1, kClickPage = 2 };
enum MoveKey : int { kKeyUp = 5, kKeyDown = 24, kKeyPageUp = 18, kKeyPageDown = 3 };

Value self_of(void* self) { return Value(static_cast<DVvar*>(self)); }

bool is_gui_column(Value column) { return column.is_object() && column_handle(column) != nullptr; }

int skip_callback(void* self, int n) {
  const Value browse = self_of(self);
  if (!browse.is_object()) return 0;
  const TemporaryScope temporaries;
  const Value block = browse[kSkipBlock];
  if (!block.is_block()) {
    vgs_rte(Err::illegal_instance, "Tbrowse:SkipBlock required");
    return 0;
  }
  // The browse goes in a place of its own, so that a block that overwrites its parameter is seen.
  Held passed(browse);
  const Value moved = eval_with(block, Args(2, std::array{Value(n).record(), by_ref(passed).place}.data()));
  if (!passed.is_object() || !passed.is_same(browse)) {
    vgs_rte(Err::wrong_parameters, kSkipOverwritten);
    return 0;
  }
  if (!moved.is_numeric()) {
    vgs_rte(Err::developer_warning, "Tbrowse:SkipBlock must return numeric value");
    return 0;
  }
  return moved.integer();
}

// Without a block of its own, an end is reached by long skips until one falls short.
int end_callback(void* self, Ivar block_variable, int step) {
  const Value browse = self_of(self);
  if (!browse.is_object()) return 0;
  const TemporaryScope temporaries;
  const Value block = browse[block_variable];
  if (block.is_block()) {
    eval(block, browse);
  } else {
    while (skip_callback(self, step) == step) {
    }
  }
  return 1;
}

int go_top_callback(void* self) { return end_callback(self, kGoTopBlock, -kLongSkip); }
int go_bottom_callback(void* self) { return end_callback(self, kGoBottomBlock, kLongSkip); }

int changed_callback(void* self) {
  const Value browse = self_of(self);
  if (!browse.is_object()) return 0;
  const TemporaryScope temporaries;
  if (browse[kDataChanged].is_true()) {
    browse[kDataChanged] = false;
    return 1;
  }
  const Value block = browse[kDataChangeBlock];
  return block.is_block() && eval(block, browse).is_true() ? 1 : 0;
}

void hit_top_callback(void* self) {
  if (const Value browse = self_of(self); browse.is_object()) put(browse, "hittop", true);
}

void hit_bottom_callback(void* self) {
  if (const Value browse = self_of(self); browse.is_object()) put(browse, "hitbottom", true);
}

WidgetHandle grid(Method& m) { return grid_of(m.self); }

Value init(Method& m) {
  m.inherited();
  m.self[kTop] = 0;
  m.self[kLeft] = 0;
  m.self[kBottom] = call("maxrow");
  m.self[kRight] = call("maxcol");
  const Ivar edges[] = {kTop, kLeft, kBottom, kRight};
  for (int i = 0; i < 4; ++i) {
    if (m.args.is_numeric(i + 1)) m.self[edges[i]] = m.args[i + 1].integer();
  }
  const int bottom = m.self[kBottom].integer_or(0), right = m.self[kRight].integer_or(0);
  m.self[kColPos] = 1;
  m.self[kRowPos] = 1;
  m.self[kMouseOn] = true;
  m.self[kAutoLite] = true;
  const gui_io::Pixel from = gui_io::pixel_of(m.self[kTop].number_or(0), m.self[kLeft].number_or(0));
  const gui_io::Pixel to = gui_io::pixel_of(bottom + 1, right + 1);
  DVvar* weak = weak_record(m.self);
  m.self[kWeakSelf] = native_value(weak);
  const WidgetHandle h = DVGUITBrowseConstruct(DVGUICurrentWindowId(), from.x, from.y, to.x - from.x, to.y - from.y, 1,
                                               1, nullptr, nullptr, weak, go_top_callback, go_bottom_callback,
                                               skip_callback, changed_callback, hit_top_callback, hit_bottom_callback);
  m.self[kGridId] = static_cast<double>(h);
  return m.self;
}

Value axit(Method& m) {
  const WidgetHandle h = grid(m);
  DVGUITBrowseSetSelf(h, nullptr);
  DVGUITbrowseDestruct(h);
  m.self[kGridId] = 0;
  forget_weak_record(native_pointer<DVvar>(m.self[kWeakSelf]));
  m.self[kWeakSelf] = 0;
  return {};
}

Value add_column(Method& m) {
  const Value column = m.args[1];
  if (!is_gui_column(column)) {
    vgs_rte(Err::argument_type, "Tb:AddColumn() TbColumn object required");
    return m.self;
  }
  send(column, "parent", m.self, true);
  m.self[kColumns].append(array_of(column, native_value(column_handle(column))));
  m.self[kColCount] = m.self[kColumns].size();
  send(column, "_colpos", m.self[kColCount], true);
  DVGUITBrowseAddColumn(grid(m), column_handle(column));
  return m.self;
}

Value insert_column(Method& m) {
  const Value n = m.args[1], column = m.args[2];
  const int count = m.self[kColumns].size();
  if (!n.is_numeric() || n.integer() < 1 || n.integer() > count + 1 || !is_gui_column(column)) {
    vgs_rte(Err::argument_value, "Tb:InsColumn() 1st param out of range");
    return m.self;
  }
  if (n.integer() == count + 1) return send(m.self, "addcolumn", column);
  send(column, "parent", m.self, true);
  m.self[kColumns].resize(count + 1);
  call("ains", m.self[kColumns], n);
  m.self[kColumns][n.integer()] = array_of(column, native_value(column_handle(column)));
  m.self[kColCount] = count + 1;
  DVGUITBrowseInsertColumn(grid(m), n.integer(), column_handle(column));
  return m.self;
}

Value delete_column(Method& m) {
  const Value n = m.args[1];
  const int count = m.self[kColumns].size();
  if (!n.is_numeric() || n.integer() < 1 || n.integer() > count) {
    vgs_rte(Err::argument_value, "Tb:DelColumn() param out of range");
    return {};
  }
  const Value column = snapshot(m.self[kColumns][n.integer()][1]);
  DVGUITBrowseRemoveColumn(grid(m), n.integer());
  call("adel", m.self[kColumns], n);
  m.self[kColumns].resize(count - 1);
  m.self[kColCount] = count - 1;
  send(column, "parent", Value(), true);
  return column;
}

Value set_column(Method& m) {
  const Value n = m.args[1], column = m.args[2];
  const int count = m.self[kColumns].size();
  if (!n.is_numeric() || n.integer() < 1 || n.integer() > count || !is_gui_column(column)) {
    vgs_rte(Err::argument_value, "Tb:SetColumn() 1st param out of range");
    return {};
  }
  const Value old = snapshot(m.self[kColumns][n.integer()][1]);
  send(old, "parent", Value(), true);
  send(column, "parent", m.self, true);
  m.self[kColumns][n.integer()] = array_of(column, native_value(column_handle(column)));
  DVGUITBrowseSetColumn(grid(m), n.integer(), column_handle(column), nullptr);
  return column;
}

// A move files nothing: the grid moves at once, and the browse keeps its row and column as the grid has them.
void note_position(Method& m) {
  m.self[kRowPos] = DVGUITBrowseCurrentRow(grid(m));
  m.self[kColPos] = DVGUITBrowseCurrentColumn(grid(m));
}

template <bool (*Move)(WidgetHandle)>
Value move(Method& m) {
  m.self[kHitTop] = false;
  m.self[kHitBottom] = false;
  Move(grid(m));
  note_position(m);
  return m.self;
}

Value stabilize(Method& m) {
  DVGUITBrowseStabilize(grid(m));
  note_position(m);
  const bool stable = DVGUITBrowseStable(grid(m));
  m.self[kStable] = stable;
  return stable;
}

Value stable(Method& m) { return DVGUITBrowseStable(grid(m)); }

Value invalidate(Method& m) {
  DVGUITBrowseRefreshDisplay(grid(m));
  return m.self;
}

Value refresh_current(Method& m) {
  DVGUITBrowseRefreshCurrentRow(grid(m));
  return m.self;
}

Value data_changed(Method& m) {
  m.self[kDataChanged] = true;
  return m.self;
}

Value hide(Method& m) {
  DVGUITBrowseHideShow(grid(m), 0);
  return m.self;
}

Value show(Method& m) {
  DVGUITBrowseHideShow(grid(m), 1);
  return m.self;
}

Value hit_test(Method& m) { return DVGUITBrowseHitTest(grid(m), m.args[1].integer_or(0), m.args[2].integer_or(0)); }

Value mouse_on(Method& m) {
  m.self[kMouseOn] = m.args[1].is_true();
  DVGUITBrowseMouseOn(grid(m), m.args[1].is_true() ? 1 : 0);
  return m.self;
}

Value row_pos(Method& m) { return DVGUITBrowseCurrentRow(grid(m)); }

Value assign_row_pos(Method& m) {
  DVGUITBrowseSetCurrentRow(grid(m), m.args[1].integer_or(1));
  note_position(m);
  return m.args[1];
}

Value col_pos(Method& m) { return DVGUITBrowseCurrentColumn(grid(m)); }

Value assign_col_pos(Method& m) {
  DVGUITBrowseSetCurrentColumn(grid(m), m.args[1].integer_or(1));
  note_position(m);
  return m.args[1];
}

Value row_count(Method& m) {
  m.self[kRowCount] = DVGUITBrowseRowCount(grid(m));
  return m.self[kRowCount];
}

Value row_cache(Method& m) { return DVGUITBrowseCacheSetMaxSize(grid(m), 0); }

Value assign_row_cache(Method& m) {
  DVGUITBrowseCacheSetMaxSize(grid(m), m.args[1].integer_or(0));
  return m.args[1];
}

Value row_height(Method& m) { return DVGUITBrowseRowHeight(grid(m), 0); }

Value assign_row_height(Method& m) {
  DVGUITBrowseRowHeight(grid(m), m.args[1].integer_or(0));
  return m.args[1];
}

Value left_visible(Method& m) { return DVGUITBrowseLeftVisible(grid(m)); }
Value right_visible(Method& m) { return DVGUITBrowseRightVisible(grid(m)); }

Value hilite(Method& m) {
  DVGUITBrowseHilite(grid(m));
  return m.self;
}

Value assign_tool_tip(Method& m) {
  const std::string text(m.args[1].text_or(""));
  DVGUITBrowseSetTooltip(grid(m), m.args[1].is_text() ? text.c_str() : nullptr);
  return m.args[1];
}

Value assign_grid_lines(Method& m) {
  DVGUITBrowseShowGrid(grid(m), m.args[1].is_true() ? 1 : 0);
  return m.args[1];
}

Value assign_col_adjust(Method& m) {
  DVGUITBrowseSetColAdjust(grid(m), m.args[1].integer_or(0));
  return m.args[1];
}

Value assign_col_sep_eof(Method& m) {
  DVGUITBrowseColSepEof(grid(m), m.args[1].is_true() ? 1 : 0);
  return m.args[1];
}

Value enable_mouse(Method& m) { return DVGUITBrowseEnableMouseClick(grid(m), -1) != 0; }

Value assign_enable_mouse(Method& m) {
  DVGUITBrowseEnableMouseClick(grid(m), m.args[1].is_true() ? 1 : 0);
  return m.args[1];
}

Value col_visible_coord(Method& m) { return DVGUITBrowseColVisibleCoord(grid(m), m.args[1].integer_or(1) - 1); }
Value col_visible_width(Method& m) { return DVGUITBrowseColVisibleWidth(grid(m), m.args[1].integer_or(0) - 1); }

template <int (*Edge)(WidgetHandle, int)>
Value edge(Method& m) {
  return Edge(grid(m), m.args.is_numeric(1) ? m.args[1].integer() : -1);
}

template <int Horizontal>
Value assign_scroll_bar(Method& m) {
  const int on = m.args[1].is_true() ? 1 : 0;
  DVGUITBrowseSetScrollBars(grid(m), Horizontal ? on : -1, Horizontal ? -1 : on);
  return m.args[1];
}

// colwidth(n, [nPixels]): the width of column n in pixels, set first when a width is given.
Value col_width(Method& m) {
  const Value n = m.args[1];
  if (!n.is_numeric() || n.integer() < 1 || n.integer() > m.self[kColumns].size()) return 0;
  const Value column = m.self[kColumns][n.integer()][1];
  return DVGUITBColumnWidth(column_handle(column), m.args.is_numeric(2) ? m.args[2].integer() : -1);
}

// The rectangle and its colours are kept as the base class keeps them; the grid shows them at its next refresh.
Value colour_rect(Method& m) {
  const Value rect = m.args[1], colours = m.args[2];
  const Ivar edges[] = {kRectTop, kRectLeft, kRectBottom, kRectRight};
  for (int i = 0; i < 4; ++i) m.self[edges[i]] = rect.size() > i ? rect[i + 1].integer_or(0) : 0;
  m.self[kRectFgColour] = colours.size() >= 1 ? colours[1].integer_or(0) : 0;
  m.self[kRectBgColour] = colours.size() >= 2 ? colours[2].integer_or(0) : 0;
  DVGUITBrowseRefreshDisplay(grid(m));
  return m.self;
}

// A font object first in the list of fonts given becomes the grid's font.
Value assign_font_spec(Method& m) {
  const Value spec = m.args[1];
  m.self[kFontSpec] = spec.is_array() ? call("aclone", spec) : make_array();
  const Value first = spec.is_array() && spec.size() > 0 ? spec[1] : spec;
  if (QFont* font = toolkit_font(first)) DVGUITBrowseSetDefFont(grid(m), font);
  return m.args[1];
}

Value grid_id(Method& m) { return m.self[kGridId]; }

Value assign_grid_id(Method& m) {
  m.self[kGridId] = m.args[1];
  return m.args[1];
}

Value set_self_pointer(Method& m) {
  DVGUITBrowseSetSelf(grid(m), native_pointer<DVvar>(m.self[kWeakSelf]));
  return m.self;
}

// Line or page, as setting 125 says for the button and the modifier held; or the key of the move, when it says so.
int scroll_click(void* self, int buttons, const char* line, const char* page, int line_key, int page_key) {
  const Value browse = self_of(self);
  if (!browse.is_object()) return 0;
  const TemporaryScope temporaries;
  const Value setting = vgsGlobSettingA(gset::gui_scroll_bar_clicks);
  const int button = (buttons & 0x100) ? 3 : (buttons & 0x10) ? 2 : 1;
  const int modifier = (buttons & 0x100000) ? 4 : (buttons & 0x10000) ? 3 : (buttons & 0x1000) ? 2 : 1;
  int action = kClickPage;
  bool as_keys = false;
  if (setting.is_array() && setting.size() >= button && setting[button].is_array() &&
      setting[button].size() >= modifier && setting[button][modifier].is_numeric()) {
    action = setting[button][modifier].integer();
  }
  if (setting.is_array() && setting.size() >= 4) as_keys = setting[4].is_true();
  if (as_keys) {
    _key_buf.append(action == kClickLine ? line_key : page_key);
  } else {
    send(browse, std::string_view(action == kClickLine ? line : page));
  }
  return 0;
}

}  // namespace

}  // namespace gui_browse

int PageUpClickCallback(void* self, int buttons) {
  return gui_browse::scroll_click(self, buttons, "up", "pageup", gui_browse::kKeyUp, gui_browse::kKeyPageUp);
}

int PageDownClickCallback(void* self, int buttons) {
  return gui_browse::scroll_click(self, buttons, "down", "pagedown", gui_browse::kKeyDown, gui_browse::kKeyPageDown);
}

int _bb_gtbrowse_SendUp(void* self) {
  if (const Value browse = gui_browse::self_of(self); browse.is_object()) send(browse, "up");
  return 0;
}

int _bb_gtbrowse_SendDown(void* self) {
  if (const Value browse = gui_browse::self_of(self); browse.is_object()) send(browse, "down");
  return 0;
}

// The standard i/o cursor follows the highlighted cell, to the pixel of its corner.
int _bb_gTbrowse_RefreshColRow4Stdio(int x, int y, int force) {
  static int last_x = -1, last_y = -1;
  if (x < 0 || y < 0 || (force == 0 && x == last_x && y == last_y)) return 1;
  last_x = x;
  last_y = y;
  if (!std_io().is_object()) return 1;
  const TemporaryScope temporaries;
  constexpr bool kInPixels = true;
  send(std_io(), "setpos", y, x, kInPixels);
  return 1;
}

namespace gui_browse {

DV_CLASS(_gTBrowse, _gtbrowsenew) {
  c.parent("_TBrowse").public_name("tbrowse");
  c.variable(kGridId).variable(kWeakSelf);
  c.method("init", init, 4)
      .method("axit", axit)
      .method("addcolumn", add_column, 1)
      .method("inscolumn", insert_column, 2)
      .method("delcolumn", delete_column, 1)
      .method("setcolumn", set_column, 2)
      .method("up", move<DVGUITBrowseUp>)
      .method("down", move<DVGUITBrowseDown>)
      .method("pageup", move<DVGUITBrowsePageUp>)
      .method("pagedown", move<DVGUITBrowsePageDown>)
      .method("left", move<DVGUITBrowseLeft>)
      .method("right", move<DVGUITBrowseRight>)
      .method("panleft", move<DVGUITBrowseLeft>)
      .method("panright", move<DVGUITBrowseRight>)
      .method("home", move<DVGUITBrowsePanHome>)
      .method("end", move<DVGUITBrowsePanEnd>)
      .method("panhome", move<DVGUITBrowsePanHome>)
      .method("panend", move<DVGUITBrowsePanEnd>)
      .method("gotop", move<DVGUITBrowseGoTop>)
      .method("gobottom", move<DVGUITBrowseGoBottom>)
      .method("stabilize", stabilize)
      .access("stable", stable)
      .assign("stable", [](Method& m) { return m.args[1]; })
      .method("invalidate", invalidate)
      .method("refreshcurrent", refresh_current)
      .method("_datachanged", data_changed)
      .method("hide", hide)
      .method("show", show)
      .method("hilite", hilite)
      .method("hittest", hit_test, 2)
      .method("mouseon", mouse_on, 1)
      .method("colvisiblecoord", col_visible_coord, 1)
      .method("colvisiblewidth", col_visible_width, 1)
      .method("ntop", edge<DVGUITBrowseNTop>, 1)
      .method("nleft", edge<DVGUITBrowseNLeft>, 1)
      .method("nbottom", edge<DVGUITBrowseNBottom>, 1)
      .method("nright", edge<DVGUITBrowseNRight>, 1)
      .method("setselfptr", set_self_pointer)
      .method("colwidth", col_width, 2)
      .method("colorrect", colour_rect, 2)
      .assign("guifontspe", assign_font_spec)
      .access("rowpos", row_pos)
      .assign("rowpos", assign_row_pos)
      .access("colpos", col_pos)
      .assign("colpos", assign_col_pos)
      .access("rowcount", row_count)
      .access("rowcache", row_cache)
      .assign("rowcache", assign_row_cache)
      .access("rowheight", row_height)
      .assign("rowheight", assign_row_height)
      .access("leftvisibl", left_visible)
      .access("rightvisib", right_visible)
      .access("enablemous", enable_mouse)
      .assign("enablemous", assign_enable_mouse)
      .assign("tooltip", assign_tool_tip)
      .assign("guigrid", assign_grid_lines)
      .assign("coladjust", assign_col_adjust)
      .assign("colsepeof", assign_col_sep_eof)
      .assign("hscrollbar", assign_scroll_bar<1>)
      .assign("vscrollbar", assign_scroll_bar<0>)
      .access("_id", grid_id)
      .assign("_id", assign_grid_id);
}

}  // namespace gui_browse
}  // namespace dv
