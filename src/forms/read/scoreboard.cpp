#include "forms/read/scoreboard.h"

#include "builtins/picture/picture.h"
#include "core/global_settings.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kDefaultColumn = 60;
constexpr int kRoom = 19;  // kept free up to the last column

// The numbers of _LANGNAMES().
enum class Notice { insert = 1, range = 2, bad_date = 3 };

std::string text_of(Notice notice) { return call("_langnames", notice).string(); }

int last_column() { return call("maxcol", false).integer_or(0); }

int scoreboard_column() {
  return std::max(0, std::min(last_column() - kRoom, vgsGlobSettingI(gset::scoreboard_column, kDefaultColumn)));
}

std::string blanks_for(const std::string& text) {
  return std::string(gui_mode() ? std::max(call("strlen2spa", text).integer_or(0), 0) : text.size(), ' ');
}

// The cursor stays where it is.
void write(int column, const std::string& text) {
  const Value old_row = call("row"), old_column = call("col");
  call("setpos", vgsGlobSettingI(gset::scoreboard_row, 0), column, false);
  call("dispout", text);
  call("setpos", old_row, old_column);
}

// INKEY() sleeps, serves signals and notices the end of the input, which polling NEXTKEY() would not.
void await_pending_key() {
  if (!flags.input) return;
  const ScopedValue unread(last_keys, last_keys);
  _key_buf.prepend(call("inkey", 0).integer_or(key::none));
}

void show_until_key(int column, const std::string& text) {
  write(column, text);
  await_pending_key();
  write(column, blanks_for(text));
}

}  // namespace

void show_scoreboard() {
  if (!flags.scoreboard) return;
  const std::string mark = text_of(Notice::insert);
  write(scoreboard_column(), flags.insert ? mark : blanks_for(mark));
}

void erase_insert_mark() {
  if (!flags.scoreboard || !flags.insert || !vgsGlobSettingL(gset::erase_insert_mark, true)) return;
  write(scoreboard_column(), blanks_for(text_of(Notice::insert)));
}

void report_bad_date() {
  if (flags.scoreboard) show_until_key(scoreboard_column(), text_of(Notice::bad_date));
}

void report_range(Value object, Value low, Value high) {
  if (!flags.scoreboard) return;
  const std::string picture(get(object, "picture").text_or(""));
  const auto shown = [&picture](Value bound) { return std::string(left_trimmed(transformed(bound, picture))); };
  const std::string message =
      (text_of(Notice::range) + ' ' + shown(low) + " - " + shown(high)).substr(0, last_column());

  const Value row = call("row"), column = call("col");
  call("setpos", get(object, "row"), get(object, "col"));
  show_until_key(std::min(kDefaultColumn, last_column() - static_cast<int>(message.size())), message);
  call("setpos", row, column);
}

// SHOWSCOREBOARD(): shows whether the insert mode is on.
DV_BUILTIN(showscoreb) {
  show_scoreboard();
  return {};
}

// DATEMSG(): shows "date not valid" until a key is pressed.
DV_BUILTIN(datemsg) {
  report_bad_date();
  return {};
}

}  // namespace dv
