// The values that `_aGlobSetting` starts with. A reader takes an element only when it has the type that it expects, so
// the types matter. Positions without a name tune the GUI classes, or are named by the one class that reads them.
#include "core/global_setting_ids.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "io/base/io_startup.h"

namespace dv {
namespace {

template <class T>
struct Setting {
  int id;
  T value;
};

constexpr Setting<std::string_view> kTexts[] = {{gset::wait_prompt, "Press any key to continue ... "},
                                                {gset::empty_memo_cell, "<Memo>"},
                                                {gset::filled_memo_cell, "<MEMO>"},
                                                {gset::default_colors, "W/N,N/W,W/N,W/N,N/W"},
                                                {gset::error_box_frame, kAsciiBox},
                                                {gset::message_box_frame, kAsciiBox},
                                                {gset::control_single_frame, kSingleLineBox},
                                                {gset::control_double_frame, kDoubleLineBox},
                                                {gset::drop_down_mark, "\x1F"},
                                                {gset::error_box_colors, "GR+/R,R/W"},
                                                {gset::info_box_colors, "W+/BG,BG+/GR"},
                                                {gset::message_box_colors, "W+/B,B/W"},
                                                {gset::warning_box_colors, "GR+/B,B/W"},
                                                {gset::popup_frame, kSingleLineBox},
                                                {gset::popup_separator, "\xC3\xC4\xB4"},
                                                {gset::single_frame, kSingleLineBox},
                                                {gset::double_frame, kDoubleLineBox},
                                                {gset::push_button_delimiters, "<>"},
                                                {gset::check_box_look, "[ X]?"},
                                                {gset::radio_button_look, "( *)"},
                                                {gset::status_item_left, "\xBA"},
                                                {gset::status_item_right, ""},
                                                {gset::gui_colors, "N/?,N/W+,N/W+,N/W+,N/W,N/W+"},
                                                {gset::gui_column_sample, "358AMX"},
                                                {gset::gui_error_caption, "Error ..."},
                                                {gset::basic_new_line, "\r\n"},
                                                {gset::basic_other_new_line, "\r\n"},
                                                {gset::set_key_skipped_callers, "|_TMEMOEDIT|_GMEMOEDIT|"},
                                                {gset::info_box_frame, kSingleLineBox},
                                                {gset::text_box_frame, kAsciiBox},
                                                {gset::text_box_colors, "W+/B,B/W"},
                                                {191, ""},
                                                {gset::lock_protocol_file, ""},
                                                {gset::export_line_end, "\r\n"},
                                                {gset::print_color, "N"}};

constexpr Setting<int> kIntegers[] = {
    {gset::gui_line_spacing, 2},  {gset::quit_wait_seconds, 5},   {gset::gui_status_clock_margin, 28},
    {gset::copy_mouse_key, 1008}, {gset::copy_key, 302},          {gset::paste_mouse_key, 1018},
    {gset::paste_key, 303},       {gset::close_optimize, 0},      {gset::alert_line_mark, 0},
    {gset::gui_key_event, 1},     {gset::first_byte_beep, 1},     {gset::missing_byte_beep, 2},
    {gset::lock_popup_delay, 5},  {gset::lock_popup_seconds, 2},  {gset::auto_lock_wait, 150},
    {gset::unlock_commit, 0},     {gset::commit_policy, 4},       {gset::commit_all_policy, 4},
    {gset::lock_retry_ms, 4900},  {gset::fopen_mode, 0},          {gset::undo_key, 21},
    {gset::scoreboard_row, 0},    {gset::scoreboard_column, 60},  {gset::descend_zero, 255},
    {gset::descend_offset, 1},    {gset::normal_exit_code, 0},    {gset::nested_errors_exit_code, 1},
    {gset::failure_exit_code, 2}, {gset::interrupt_exit_code, 0}, {gset::size_warning_records, 100}};

constexpr Setting<int> kUnnamedIntegers[] = {{31, 80},
                                             {32, 25},
                                             {33, 100},
                                             {34, 100},
                                             {37, 1},
                                             {38, 3},
                                             {44, 2},
                                             {46, 6},
                                             {47, 4},
                                             {51, 2},
                                             {53, 20},
                                             {54, 0},
                                             {56, 10},
                                             {58, 2},
                                             {60, 20},
                                             {61, 0},
                                             {63, 10},
                                             {65, 0},
                                             {66, 0},
                                             {67, 0},
                                             {68, 0},
                                             {69, 0},
                                             {70, 0},
                                             {71, 0},
                                             {72, 7},
                                             {77, 0},
                                             {78, 0},
                                             {79, 0},
                                             {80, 0},
                                             {81, 4},
                                             {85, 0},
                                             {86, 8},
                                             {87, 0},
                                             {91, 2000},
                                             {92, 2000},
                                             {115, 300},
                                             {119, 23},
                                             {121, 0},
                                             {136, 4},
                                             {146, 0},
                                             {153, 0},
                                             {154, 0},
                                             {169, 2},
                                             {170, 5},
                                             {173, 1},
                                             {175, 25},
                                             {176, 55},
                                             {177, 7},
                                             {178, 27},
                                             {190, 127},
                                             {200, 1},
                                             {gset::close_event_exit_code, 0},
                                             {gset::exit_item_exit_code, 0},
                                             {gset::other_quit_exit_code, 0}};

constexpr Setting<double> kWholeNumbers[] = {{43, -2}, {45, -7},  {52, -3}, {59, -3}, {76, -3},
                                             {84, -2}, {95, -21}, {96, -6}, {124, -9}};
constexpr Setting<double> kSeconds[] = {{gset::second_byte_seconds, 10.0}, {203, 3.0}};

constexpr int kTrue[] = {5,   29,  41,  42,  48,  50,  57,  64,  75,  83,  93,  99,  100, 102, 103, 104, 116, 118,
                         122, 123, 128, 129, 130, 131, 134, 135, 138, 140, 142, 144, 147, 149, 151, 157, 165, 166,
                         167, 185, 186, 187, 207, 210, 213, 214, 215, 216, 218, 229, 238, 243, 244, 246, 250, 251};
constexpr int kFalse[] = {4,   55,  62,  88,  94,  101, 117, 120, 126, 127, 132, 133, 148, 150, 158, 159, 163,
                          164, 168, 184, 188, 189, 192, 193, 209, 217, 222, 223, 224, 241, 245, 247, 249};

Value box_move_keys() {
  constexpr Setting<const char*> kMoves[] = {{key::alt_left, "L"},
                                             {key::ctrl_left, "L"},
                                             {key::alt_right, "R"},
                                             {key::ctrl_right, "R"},
                                             {key::alt_up, "U"},
                                             {key::ctrl_page_up, "U"},
                                             {key::alt_down, "D"},
                                             {key::ctrl_page_down, "D"},
                                             {key::alt_home, "T"},
                                             {key::ctrl_home, "T"},
                                             {key::alt_end, "B"},
                                             {key::ctrl_end, "B"},
                                             {'+', "T"},
                                             {'-', "B"}};
  const Value moves = make_array();
  for (const auto& move : kMoves) moves.append(array_of(move.id, move.value));
  return moves;
}

Value dbedit_help_texts() {
  const auto plain = [](const char* text) { return array_of(text, vgs_nil); };
  const auto question = [](const char* text) { return array_of(text, array_of("No", "Yes")); };
  constexpr const char *kWarningColor = "R+/#FFFAB7", *kEditColor = "N/#FFF398";
  return array_of(
      plain("Read-only table, browse by cursor or PgUp/PgDn, exit by Enter or Esc"),
      plain("Browse by cursor or PgUp/PgDn, <b>edit</b> by Enter, <b>exit</b> by Esc"),
      plain("Browse by cursor or PgUp/PgDn, "),
      array_of("<b>Edit</b>=enter, ", "<b>Add</b>=Ctrl-PgDn+CursDown, ", "<b>Delete</b>=DEL, ", "<b>Exit</b>=ESC"),
      array_of("<b>Read-only data</b>, not modifiable", kWarningColor),
      array_of("<b>Read-only data</b>, browse by cursor or PgUp/PgDn, exit with Esc", kWarningColor),
      array_of("Edit Memo data, press Ctrl-W or Esc to finish", kEditColor),
      array_of("Enter or modify data, press Enter to save or Esc to discard changes", kEditColor),
      plain("<b>Deleted record.</b> Browse by cursor or PgUp/PgDn"),
      plain("<b>Deleted record</b>, un-delete by DEL key. Browse by cursor or PgUp/PgDn"),
      question("Are you sure to delete record# "), question("Undelete record# "), plain(""), plain(""),
      array_of("", "N/W+,N/#FFF398"), array_of("", kEditColor), plain(""), plain(""));
}

void store_arrays(Value all) {
  all[gset::gui_scroll_bar_clicks] = array_of(array_of(1, 2, 2, 2), array_of(2, 2, 2, 2), array_of(2, 2, 2, 2), true);
  for (const int id : {gset::list_box_mouse_keys, gset::check_box_mouse_keys, gset::radio_button_mouse_keys,
                       gset::radio_group_mouse_keys}) {
    all[id] = array_of(key::left_up, key::middle_up, key::right_up);
  }
  all[gset::box_move_keys] = box_move_keys();
  all[gset::memo_editor_margins] = make_array();
  all[gset::lead_byte_ranges] = array_of(128, 255);
  all[gset::trail_byte_ranges] = array_of(array_of(1, 31), array_of(33, 255));
  all[gset::memo_field_marks] = array_of(" ", "\x14");
  all[gset::dbedit_help_texts] = dbedit_help_texts();
  all[gset::dbedit_options] = array_of(false, false);
  all[227] = array_of("Courier", 12);
  all[237] = array_of(2000, 25000);
}

}  // namespace

void GLOBSETTIN() {
  const TemporaryScope temporaries;
  const Value all = declare_public("_aGlobSetting") = make_array(gset::kCount);
  for (const auto& [id, text] : kTexts) all[id] = text;
  for (const auto& [id, number] : kIntegers) all[id] = number;
  for (const auto& [id, number] : kUnnamedIntegers) all[id] = number;
  for (const auto& [id, number] : kWholeNumbers) all[id] = make_number(number, 0);
  for (const auto& [id, number] : kSeconds) all[id] = make_number(number, 1);
  for (const int id : kTrue) all[id] = true;
  for (const int id : kFalse) all[id] = false;
  store_arrays(all);
}

}  // namespace dv
