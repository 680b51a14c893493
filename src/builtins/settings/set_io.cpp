// The settings of keyboard and screen, which the i/o layers hold or have to hear of.
#include <algorithm>
#include <iterator>

#include "builtins/settings/hooks.h"
#include "builtins/settings/request.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/key_status.h"
#include "core/status.h"

namespace dv {
namespace {

constexpr int kDefaultTypeahead = 10000;
constexpr int kAllGuiEvents = 510;
constexpr int kHighestAbortQuery = 2;
constexpr const char* kUnitNames[] = {"", "pixel", "mm", "cm", "inch", "dot"};

Value set_typeahead(const SetRequest& request) {
  if (!request.integer) return settings.typeahead;
  _key_buf.clear();
  return std::exchange(settings.typeahead, *request.integer < 0 ? kDefaultTypeahead : std::max(*request.integer, 1));
}

Value set_lastkey_history(const SetRequest& request) {
  if (request.integer.value_or(0) <= 0) return settings.lastkey_history;
  last_keys.clear();
  return std::exchange(settings.lastkey_history, *request.integer);
}

Value set_insert(const SetRequest& request) {
  const bool old = flags.insert;
  const ScopedValue guard_open(flags.inkey_status_guard, true);
  if (request.state) vgsSetInkeyStatus(kStatusInsert, *request.state ? kSetStatus : kClearStatus);
  return old;
}

void announce_input() {
  if (std_io().is_object()) send(std_io(), "setinput", flags.input);
}

Value set_input(const SetRequest& request) {
  const bool old = exchange_if_given(flags.input, request.state);
  if (request.state) announce_input();
  return old;
}

Value set_gui_event_mask(const SetRequest& request) {
  const int old = settings.gui_event_mask;
  if (request.integer) settings.gui_event_mask = (*request.integer & UINT8_MAX) != 0 ? *request.integer : kAllGuiEvents;
  announce_input();
  return old;
}

Value set_memo_abort_query(const SetRequest& request) {
  const int old = settings.memo_abort_query;
  if (request.args[1].is_logical()) {
    settings.memo_abort_query = request.state == true ? kHighestAbortQuery : 0;
  } else if (request.integer >= 0 && request.integer <= kHighestAbortQuery) {
    settings.memo_abort_query = *request.integer;
  }
  return old;
}

Value set_color(const SetRequest& request) { return request.text ? call("setcolor", *request.text) : call("setcolor"); }

Value set_cursor(const SetRequest& request) {
  if (!std_io().is_object()) return 0;
  const Value old = request.integer ? send(std_io(), "setcursor", *request.integer) : send(std_io(), "setcursor");
  return old.integer_or(0);
}

Value set_font(const SetRequest& request) { return call_with("_deffontse", request.args.first(2)); }

void change_unit(int unit) {
  settings.coord_unit = unit;
  flags.pixel = unit == kUnitPixel;
  if (unit == kUnitNone || gui_mode()) return;
  const std::string name = unit > 0 && unit < std::ssize(kUnitNames) ? kUnitNames[unit] : format("(%d)", unit);
  vgs_rte(Err::developer_warning,
          format("Conversion from/to %s;is not possible in mode '%c'", name.c_str(), vgsIoModeLetter()));
}

Value set_pixel(const SetRequest& request) {
  const bool old = flags.pixel;
  if (request.state) change_unit(*request.state ? kUnitPixel : kUnitNone);
  return old;
}

Value set_coord_unit(const SetRequest& request) {
  const int old = settings.coord_unit;
  if (request.integer) change_unit(*request.integer);
  return old;
}

std::string describe_map(TerminalMapReport (*hook)(), const char* entries) {
  const TerminalMapReport map = hook ? hook() : TerminalMapReport();
  return format("%s[%s] (%d %s redefined)", map.name.c_str(), map.qualifier.c_str(), map.redefined, entries);
}

Value describe_terminal_maps(const SetRequest&) {
  return "TerminalOutMapping=" + describe_map(setting_hooks.output_map, "chars") +
         " KeyboardMapping=" + describe_map(setting_hooks.keyboard_map, "keys");
}

constexpr WorkerEntry kWorkers[] = {
    {Set::typeahead, set_typeahead},
    {Set::lastkey_history, set_lastkey_history},
    {Set::insert, set_insert},
    {Set::input, set_input},
    {Set::gui_event_mask, set_gui_event_mask},
    {Set::memo_abort_query, set_memo_abort_query},
    {Set::color, set_color},
    {Set::cursor, set_cursor},
    {Set::font_58, set_font},
    {Set::font_59, set_font},
    {Set::font_60, set_font},
    {Set::font_61, set_font},
    {Set::font_204, set_font},
    {Set::print_color, [](const SetRequest& request) { return call("_setprintc", request.args[1]); }},
    {Set::pixel, set_pixel},
    {Set::coord_unit, set_coord_unit},
    {Set::terminal_maps, describe_terminal_maps},
    {Set::scrollbreak, [](const SetRequest&) { return Value(true); }},
};

}  // namespace

std::span<const WorkerEntry> io_workers() { return kWorkers; }

}  // namespace dv
