// Drawing the status bar and its items. They always go to the base screen, whatever SET DEVICE says and whichever
// window is current.
#include "io/base/status_bar.h"

#include <algorithm>

#include "builtins/number/rounding.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "io/base/members.h"
#include "io/console/device.h"
#include "terminal/keys/key_reader.h"
#include "terminal/screen/screen.h"
#include "terminal/windows/window_list.h"

namespace dv {
namespace {

std::string time_shown;

int in_cells(Value object, Name measure) { return send(object, measure, Value(), false).integer_or(0); }

void blank_row(Value bar, Value color) {
  say_on_screen(in_cells(bar, "row"), 0, std::string(vgmaxcol() + 1, ' '), color);
}

void show(Method& m) {
  const BeneathWindows on_base;
  blank_row(m.self, get(m.self, "colorspec"));
  m.super("_display");
  send(m.self, "enable");
  for (const Value item : snapshot(status_bar::kItems.in(m.self)).elements()) send(item, "display", true);
}

void disable(Method& m) {
  const BeneathWindows on_base;
  status_bar::kEnabled.in(m.self) = false;
  blank_row(m.self, {});
}

// The key wait sends this all the time.
void displaytime(Method& m) {
  if (!get(m.self, "enabled").is_true()) return;
  const std::string now = call("time").string();
  if (now == time_shown) return;
  const Value clock = send(m.self, "getitem", -kClockItem);
  if (!clock.is_object()) return;
  time_shown = now;
  send(clock, "display");
}

// The blanks stop at the screen's edge. Where there is room, a separator follows them.
void draw_background(CellPos place, int width, Value color) {
  const int last_column = vgmaxcol();
  const int blanks = place.col + width > last_column ? std::max(1, last_column - place.col + 1) : width;
  say_on_screen(place.row, place.col, std::string(blanks, ' '), color);
  if (place.col + blanks >= last_column) return;
  const Value own_color = vgsGlobSettingC(gset::status_item_right, "");
  say_on_screen(place.row, place.col + blanks, vgsGlobSettingC(gset::status_item_left, " "),
                own_color.is_empty() ? color : own_color);
}

// display([lForce]): the cursor stays where it is, and the colour that COLORSELECT() chose.
void display(Method& m) {
  using namespace status_item;
  const Value item = m.self;
  const bool is_clock = get(item, "type") == kClockItem;
  const bool afresh = m.args.logical_or(1, false) || !kShown.in(item).is_true();
  if (!afresh && !is_clock && !kChanged.in(item).is_true()) return;

  const BeneathWindows on_base;
  const ScopedValue selected_colour(screen.cur_attribs, screen.cur_attribs);
  const double row = call("row", false).number(), column = call("col", false).number();
  const CellPos place{in_cells(item, "row"), in_cells(item, "col")};
  const int width = is_clock ? kClockWidth : std::max(0, in_cells(item, "width"));
  const Value color = get(item, "colorspec");
  if (afresh) draw_background(place, width, color);
  // Text past the edge would go on in the row below, or on the last row over what it has just written.
  const int room = std::max(0, vgmaxcol() - place.col + 1);
  std::string text = (is_clock ? call("time") : get(item, "data")).string();
  text.resize(std::min(width, room), ' ');
  say_on_screen(place.row, place.col, text, color);

  if (is_clock && afresh) status_clock_interval = cc_round2int(get(item, "clockinter").number());
  kChanged.in(item) = false;
  kShown.in(item) = true;
  dvi_setcursor(row, column, kUnitNone);
}

}  // namespace

DV_CLASS(_tStatusBar, _tstatusbar) {
  c.parent("_StatusBar")
      .method("show", answering_nil(show))
      .method("disable", answering_nil(disable))
      .method("displaytime", answering_nil(displaytime));
}

DV_CLASS(_tStatBarItem, _tstatbaritem) { c.parent("_StatBarItem").method("display", display, 1); }

}  // namespace dv
