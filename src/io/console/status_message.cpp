#include "io/console/status_message.h"

#include "core/runtime.h"
#include "core/settings.h"
#include "core/util/scope.h"
#include "io/base/io_mode.h"
#include "io/base/status_bar.h"
#include "io/console/colour/color_string.h"
#include "io/console/device.h"

namespace dv {
namespace {

// What a message covers. A top below 0 means nothing.
enum AreaElement : int { kTop = 1, kLeft, kBottom, kRight, kContents };

// Programs get this very array, and may hand it back to remove the message.
Value message_area() {
  static Static aMessageSave;
  if (aMessageSave.is_nil()) aMessageSave = array_of(make_number(-1, 1), 0, 0, 0, Value());
  return aMessageSave;
}

bool covers_something(Value area) { return area.size() >= kContents && area[kTop].number_or(-1) >= 0; }

void uncover(Value area) {
  if (!covers_something(area)) return;
  call("restscreen", area[kTop], area[kLeft], area[kBottom], area[kRight], area[kContents]);
  if (area.is_same(message_area())) area[kTop] = -1;
}

// A block may answer another block.
Value evaluated(Value message) {
  constexpr int kMostEvaluations = 10;
  for (int n = 0; n < kMostEvaluations && message.is_block(); ++n) message = eval(message);
  return message;
}

Value item_of_type(Value bar, StatusItemType type) {
  if (type != kUserItem) return send(bar, "getitem", -type);
  for (const Value item : status_bar::kItems.in(bar).elements()) {
    if (get(item, "type") == type) return snapshot(item);
  }
  return {};
}

// Answers the text before. `how` is for the item's `display`.
Value write_to_item(StatusItemType type, Value message, Value how = {}, Value font = {}) {
  const Value bar = enabled_status_bar();
  const Value item = bar.is_object() ? item_of_type(bar, type) : Value();
  if (!item.is_object()) return {};
  const Value before = snapshot(get(item, "data"));
  message = evaluated(message);
  if (!message.is_text()) return before;

  put(item, "data", message);
  if (!gui_mode() || !font.is_object()) {
    send(item, "display", how);
    return before;
  }
  const Held own_font(get(item, "font"));
  const ScopeExit restore([&] { put(item, "font", own_font); });
  put(item, "font", font);
  send(item, "display", how);
  return before;
}

Value standard_color() {
  const std::vector<ColorItem> items = color_items(call("setcolor").text_or(""));
  return items.empty() ? Value() : Value(items.front().text());
}

void show_on_message_line(std::string text, Value color) {
  const Value area = message_area();
  uncover(area);
  const int last_column = call("maxcol", false).integer();
  const int length = static_cast<int>(text.size());
  const int row = std::max(0, std::min(settings.message_row, call("maxrow", false).integer()));
  const int left = flags.message_center ? std::max(0, (last_column - length) / 2) : 0;
  const int right = std::min(left + length - 1, last_column);
  if (left + length - 1 > last_column) text.resize(last_column - left);

  area.resize(kContents);
  area[kTop] = area[kBottom] = row;
  area[kLeft] = left;
  area[kRight] = right;
  area[kContents] = call("savescreen", row, left, row, right);
  say_on_screen(row, left, text, color.is_text() && !color.is_empty() ? color : standard_color());
}

bool asks_for_removal(Value message) {
  return message.is_nil() || message.logical_or(false) || message.text_or("x").empty() || message.size() >= kContents;
}

Value show_message(Value message, Value color, bool remove, Value font) {
  if (message.is_block()) {
    remove = false;
    message = evaluated(message);
    if (!message.is_text()) return make_array();
  } else if (asks_for_removal(message)) {
    remove = true;
  }

  if (enabled_status_bar().is_object()) {
    if (remove || !message.is_text()) {
      write_to_item(kMessageItem, "", color, font);
    } else {
      write_to_item(kMessageItem, message, gui_mode() && color.is_text() ? color : Value(), font);
    }
    return message_area();
  }
  if (!terminal_mode()) return {};
  if (remove) {
    uncover(covers_something(message) ? message : message_area());
    return {};
  }
  show_on_message_line(message.is_text() && !message.is_empty() ? message.string() : " ", color);
  return message_area();
}

}  // namespace

Value enabled_status_bar() {
  const Value bar = public_object("_ostatusba");
  return bar.is_a("_StatusBar") && get(bar, "enabled").is_true() ? bar : Value();
}

Value status_message(Value message, Value color, Value gui_color, Value font) {
  const double row = call("row").number_or(0), column = call("col").number_or(0);
  const bool has_gui_color = gui_mode() && gui_color.is_text();
  const ScopedValue gui_colors(flags.gui_colors, flags.gui_colors || has_gui_color);
  const Value result = gui_mode() ? show_message(message, has_gui_color ? gui_color : Value(), false, font)
                                  : show_message(message, color, false, {});
  dvi_setcursor(row, column);
  return result;
}

Value vgsStatBarMsg(const char* text) { return vgsStatBarMsgValue(text && *text ? Value(text) : Value()); }
Value vgsStatBarMsgValue(DVvar* message) { return write_to_item(kMessageItem, message); }

// _MESSAGE([xMessage], [cColor], [lRemove], [oFont]): shows a text or a block's text, and answers what it covers.
DV_PROCEDURE(_message) {
  return show_message(frame.param(0), frame.param(1), frame.args.logical_or(2, false), frame.param(3));
}

// STATUSMESSAGE([xMessage], [cColor], [cGuiColor], [oFont])
DV_PROCEDURE(statusmessage) { return status_message(frame.param(0), frame.param(1), frame.param(2), frame.param(3)); }

// STATBARMSG([xMessage], [xDisplay], [oFont]), and STATBARUSER() for the first user item: the text before.
DV_PROCEDURE(statbarmsg) { return write_to_item(kMessageItem, frame.param(0), frame.param(1), frame.param(2)); }
DV_PROCEDURE(statbaruser) { return write_to_item(kUserItem, frame.param(0), frame.param(1), frame.param(2)); }

}  // namespace dv
