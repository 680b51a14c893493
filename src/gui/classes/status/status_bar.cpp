// The classes `_gStatusBar` and `_gStatBarItem`: the status bar of the main window, whose items are boxes that the
// layer draws, and the clock that reports the time to the clock item.
#include "io/base/status_bar.h"

#include <memory>
#include <utility>

#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/status.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/flat/screen.h"
#include "io/base/members.h"

namespace dv {
namespace {

using namespace status_item;

constexpr Place kBoxId{kClassData, 9};
constexpr int kMillisecondsPerSecond = 1000;
constexpr int kWindowSize = 1;

// The item that the clock reports to; the layer keeps this record of it while the clock runs.
Held& clock_item() {
  static Held item;
  return item;
}

bool is_clock(Value item) { return kType.in(item) == kClockItem; }
bool has_box(Value item) { return kBoxId.in(item).integer_or(0) > 0; }

struct ColourDeleter {
  void operator()(QColor* colour) const { DVGUIColorDelete(colour); }
};
using Colour = std::unique_ptr<QColor, ColourDeleter>;

// One half of a colour pair such as "W+/B"; null for none.
Colour colour_of(const std::string& name) {
  if (name.empty()) return nullptr;
  const Value rgb = call("_color2rgb", name);
  if (rgb.size() < 3) return nullptr;
  return Colour(DVGUIColorInitRgb(rgb[1].integer(), rgb[2].integer(), rgb[3].integer()));
}

std::pair<Colour, Colour> colours_of(Value spec) {
  const std::string text(spec.text_or(""));
  const size_t slash = text.find('/');
  return {colour_of(text.substr(0, slash)), colour_of(slash == std::string::npos ? "" : text.substr(slash + 1))};
}

// A user or message item stretches to the end of the bar when it has no width of its own; the clock is as wide as
// its text.
void make_box(Value item) {
  constexpr int kClockMargin = 8;
  const int type = kType.in(item).integer_or(kUserItem);
  kStretch.in(item) = type == kUserItem || type == kMessageItem ? 1 : 0;
  const int column = kColumn.in(item).integer_or(0);
  int width = kWidth.in(item).integer_or(0);
  if (is_clock(item)) width = DVGUIfontWidthChar(toolkit_font(kFont.in(item)), "00:00:00") + kClockMargin;
  if (width < 1) width = std::max(1, DVGUIApplicWindowSize(kWindowSize).first - column);
  kBoxId.in(item) = DVGUIStatusBarAddBox(column, width, kStyle.in(item).integer_or(1), kStretch.in(item).integer());
}

void init(Method& m) {
  m.super("init", m.args[1], m.args[2], m.args[3], m.args[4], m.args[5], m.args[6]);
  kBoxId.in(m.self) = 0;
}

// display([cColour]): the box is made on the first display.
void display(Method& m) {
  const Value item = m.self;
  if (!has_box(item)) make_box(item);
  if (!has_box(item)) return;
  const double timeout = kTimeout.in(item).number_or(-1);
  const auto [foreground, background] = colours_of(m.args.is_text(1) ? m.args[1] : kColor.in(item));
  const std::string data(kData.in(item).text_or(""));
  DVGUIStatusBarBoxText(kBoxId.in(item).integer(), data.c_str(), toolkit_font(kFont.in(item)),
                        timeout > 0 ? static_cast<int>(timeout * kMillisecondsPerSecond) : 0, foreground.get(),
                        background.get());
  kChanged.in(item) = false;
  kShown.in(item) = true;
}

Value axit(Method& m) {
  if (!has_box(m.self)) return {};
  DVGUIStatusBarRemoveBox(kBoxId.in(m.self).integer());
  kBoxId.in(m.self) = 0;
  if (is_clock(m.self)) DVGUIStatusBarStopClock();
  return {};
}

// col() and width() move the box by making it afresh.
Value remeasure(Method& m, Name measure) {
  const Value answer = m.super(measure, m.args[1], m.args[2]);
  if (m.args.has(1) && has_box(m.self)) {
    DVGUIStatusBarRemoveBox(kBoxId.in(m.self).integer());
    kBoxId.in(m.self) = 0;
    send(m.self, "display");
  }
  return answer;
}

Value col(Method& m) { return remeasure(m, "col"); }

Value width(Method& m) { return remeasure(m, "width"); }

void show(Method& m) {
  status_bar::kEnabled.in(m.self) = true;
  m.super("_display");
  for (const Value item : snapshot(status_bar::kItems.in(m.self)).elements()) send(item, "display");
}

// startclock([nSeconds])
Value startclock(Method& m) {
  const Value clock = send(m.self, "getitem", -kClockItem);
  if (!clock.is_object()) return false;
  const int seconds = m.args.number_or(1, 0) >= 1 ? m.args.integer(1) : 1;
  kClockInterval.in(clock) = seconds;
  if (clock_item().is_same(clock)) {  // it reports to this item already: only its pace changes
    DVGUIStatusBarStartClock(seconds);
    return true;
  }
  clock_item() = clock;
  DVGUIStatusBarSetClock(clock_item().record(), seconds);
  return true;
}

Value stopclock(Method& m) {
  const Value clock = send(m.self, "getitem", -kClockItem);
  if (!clock.is_object() || kClockInterval.in(clock).number_or(0) <= 0) return false;
  DVGUIStatusBarStopClock();
  clock_item() = Value();
  put(clock, "data", "");
  send(clock, "display");
  kClockInterval.in(clock) = 0;
  return true;
}

}  // namespace

void _bb_gstatbar_ClockCallback(DVvar* item, const char* text) {
  static bool lost = false;
  if (lost) return;
  const Value clock(item);
  if (!clock.is_object() || !clock.is_a("_gStatBarItem")) {
    lost = true;
    write_error("StatusBar:Clock() item class variable lost\n");
    return;
  }
  const TemporaryScope temporaries;
  put(clock, "data", text ? text : "");
  send(clock, "display");
}

DV_CLASS(_gStatBarItem, _gstatbari) {
  c.parent("_StatBarItem")
      .method("init", init, 6)
      .method("display", display, 1)
      .method("axit", axit)
      .method("col", col, 2)
      .method("width", width, 2);
}

DV_CLASS(_gStatusBar, _gstatusba) {
  c.parent("_StatusBar")
      .method("show", answering_nil(show))
      .method("startclock", startclock, 1)
      .method("stopclock", stopclock);
}

}  // namespace dv
