// SET(), and the settings that are a value and nothing more.
#include <algorithm>
#include <climits>

#include "builtins/settings/request.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {
namespace {

struct LogicalSetting {
  Set setting;
  bool* place;
};

constexpr LogicalSetting kLogicalSettings[] = {
    {Set::exact, &flags.exact},
    {Set::fixed, &flags.fixed},
    {Set::exclusive, &flags.exclusive},
    {Set::softseek, &flags.softseek},
    {Set::unique, &flags.unique},
    {Set::deleted, &flags.deleted},
    {Set::cancel, &flags.cancel},
    {Set::debug, &vgsRuntimeStatus.debugger},
    {Set::console, &flags.console},
    {Set::bell, &flags.bell},
    {Set::confirm, &flags.confirm},
    {Set::escape, &flags.escape},
    {Set::exit, &flags.exit},
    {Set::intensity, &flags.intensity},
    {Set::scoreboard, &flags.scoreboard},
    {Set::delimiters, &flags.delimiters},
    {Set::wrap, &flags.wrap},
    {Set::message_center, &flags.message_center},
    {Set::gui_align, &flags.gui_align},
    {Set::guiascii, &flags.guiascii},
    {Set::spare_48, &flags.spare_48},
    {Set::gui_draw_box, &flags.gui_draw_box},
    {Set::gui_draw_lines, &flags.gui_draw_lines},
    {Set::gui_colors, &flags.gui_colors},
    {Set::key_repeat, &flags.key_repeat},
    {Set::spare_68, &flags.spare_68},
    {Set::dbread_iso, &flags.dbread_iso},
    {Set::dbwrite_iso, &flags.dbwrite_iso},
    {Set::confirm_ignore, &flags.confirm_ignore},
    {Set::index_check, &flags.index_check},
    {Set::wait_loop, &flags.wait_loop},
    {Set::wait_echo, &flags.wait_echo},
    {Set::open_error, &flags.open_error},
    {Set::spare_82, &flags.spare_82},
    {Set::status_message, &flags.status_message},
    {Set::spare_85, &flags.spare_85},
    {Set::spare_86, &flags.spare_86},
    {Set::top_after_use, &flags.top_after_use},
    {Set::sourceascii, &flags.sourceascii},
    {Set::multibyte, &flags.multibyte},
    {Set::print_convert, &flags.print_convert},
    {Set::auto_commit, &flags.auto_commit},
    {Set::inkey_status_guard, &flags.inkey_status_guard},
    {Set::auto_append, &flags.auto_append},
    {Set::large_file, &flags.large_file},
    {Set::spare_202, &flags.spare_202},
    {Set::spare_203, &flags.spare_203},
};

// A new value outside the range is ignored.
struct IntegerSetting {
  Set setting;
  int* place;
  int lowest = INT_MIN;
  int highest = INT_MAX;
};

constexpr IntegerSetting kIntegerSettings[] = {
    {Set::decimals, &settings.decimals, 0, UINT8_MAX}, {Set::epoch, &settings.epoch},
    {Set::message_row, &settings.message_row},         {Set::outmode, &vgs_flagto.outmode},
    {Set::no_input_key, &settings.no_input_key},       {Set::key_conversion, &settings.key_conversion, 0, 2},
    {Set::gui_event_wait, &settings.gui_event_wait},   {Set::spare_70, &settings.spare_70},
    {Set::event_records, &settings.event_records},     {Set::gui_cursor_shape, &settings.gui_cursor_shape},
    {Set::lock_mode, &settings.lock_mode, 0, 2},
};

Value change_integer(const IntegerSetting& entry, std::optional<int> value) {
  const bool acceptable = value && *value >= entry.lowest && *value <= entry.highest;
  return acceptable ? std::exchange(*entry.place, *value) : *entry.place;
}

template <class Table>
const auto* row_of(const Table& table, Set setting) {
  const auto row = std::ranges::find_if(table, [&](const auto& entry) { return entry.setting == setting; });
  return row == std::end(table) ? nullptr : &*row;
}

}  // namespace

SetRequest::SetRequest(Args arguments) : args(arguments), additive(arguments.truth_or(2, false)) {
  const Value value = args[1];
  if (value.is_nil()) return;
  if (value.is_text()) {
    text = until_nul(value.text());
    if (equal_ignoring_case(*text, "ON")) state = true;
    if (equal_ignoring_case(*text, "OFF")) state = false;
  } else if (value.is_logical()) {
    state = value.logical();
    number = *state ? 1 : -1;
  } else if (value.is_numeric()) {
    number = value.number();
  }
  if (number) integer = truncate_to_int(*number);
}

// SET(nSet, [xNew], [lAdditive]): the value that the setting had; NIL when there is no such setting.
DV_BUILTIN(set) {
  if (!args.is_numeric(0)) {
    vgs_rte(Err::argument_count, "int SET()");
    return {};
  }
  const auto setting = static_cast<Set>(args.integer(0));
  const SetRequest request(args);
  if (const auto* row = row_of(kLogicalSettings, setting)) return exchange_if_given(*row->place, request.state);
  if (const auto* row = row_of(kIntegerSettings, setting)) return change_integer(*row, request.integer);
  for (const auto workers : {text_workers(), output_workers(), io_workers(), runtime_workers()}) {
    if (const auto* row = row_of(workers, setting)) return row->worker(request);
  }
  return {};
}

}  // namespace dv
