// The screen of the basic mode: standard output with a simulated cursor. A position is reached by writing new lines
// and blanks. There is no way back, so an earlier row starts a new line and is then taken as the current one.
#include "io/base/stream_screen.h"

#include "builtins/number/rounding.h"
#include "builtins/text/replace.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/text/text.h"
#include "io/base/std_io.h"
#include "io/console/channels.h"
#include "platform/clock.h"

namespace dv {
namespace {

using namespace stdio;

constexpr int kBellPauseMs = 200;

void break_line(Value self) { out_std(self[kNewLine].text()); }

void place_cursor(Value self, int row, int column) {
  self[kRow] = row;
  self[kColumn] = column;
}

Value qout(Method& m) {
  const std::string new_line = vgsGlobSettingC(gset::basic_new_line, "\n\r");
  m.self[kNewLine] = new_line;
  write_output(until_nul(new_line));
  place_cursor(m.self, m.self[kRow].integer() + 1, 0);
  if (!m.args.text_or(1, "").empty()) send(m.self, "qqout", m.args[1], m.args[2]);
  return {};
}

Value qqout(Method& m) {
  std::string text = replaced(m.args.text_or(1, ""), "\r\n", "\n");
  const Value color = m.param(2);
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    const TemporaryScope temporaries;
    if (end > from) send(m.self, "qqout", text.substr(from, end - from), color);
    send(m.self, "qout", "", color);
  }
  text.erase(0, from);
  std::ranges::replace(text, '\0', settings.nul_replacement);
  write_output(text);
  m.self[kColumn] += text.size();
  return {};
}

Value devout(Method& m) {
  send(m.self, "qqout", m.args.is_text(1) ? Value(until_nul(m.args.text(1))) : m.args[1], m.args[2]);
  return {};
}

Value setpos(Method& m) {
  if (!m.args.is_numeric(1) || !m.args.is_numeric(2)) return {};
  const int row = cc_round2int(m.args.number(1));
  const int column = cc_round2int(m.args.number(2));
  const int64_t rows_down = int64_t{row} - m.self[kRow].integer();
  const bool same_line = rows_down == 0 && m.self[kColumn].integer() <= column;

  const int64_t new_lines = same_line ? 0 : std::max<int64_t>(1, rows_down);
  for (int64_t n = 0; n < new_lines; ++n) break_line(m.self);
  const int64_t blanks = int64_t{column} - (same_line ? m.self[kColumn].integer() : 0);
  if (blanks > 0) out_std(std::string(blanks, ' '));
  place_cursor(m.self, row, column);
  return {};
}

Value yxdisplay(Method& m) {
  send(m.self, "setpos", m.args[1], m.args[2], m.args[4]);
  send(m.self, "qqout", m.args[3]);
  return {};
}

Value clearscr(Method& m) {
  break_line(m.self);
  place_cursor(m.self, 0, 0);
  return {};
}

Value dispbox(Method& m) {
  break_line(m.self);
  m.self[kRow] += 1;
  return {};
}

Value scroll(Method& m) { return m.args.count() > 1 ? dispbox(m) : clearscr(m); }

Value beep(Method& m) {
  const int times = std::max(1, m.args.integer_or(1, 1));
  const int pause_ms = m.args.number_or(2, 0) > 0 ? m.args.integer(2) : kBellPauseMs;
  for (int n = 0; n < times; ++n) {
    if (n > 0) platform::sleep_ms(pause_ms);
    out_std("\a");
  }
  return {};
}

Value refresh(Args) {
  write_output("");
  return {};
}

}  // namespace

void define_stream_screen(Class& c) {
  c.method("qout", qout, 3)
      .method("qqout", qqout, 3)
      .method("devout", devout, 2)
      .method("setpos", setpos, 3)
      .method("yxdisplay", yxdisplay, 6)
      .method("clearscr", clearscr, 5)
      .method("scroll", scroll, 7)
      .method("dispbox", dispbox, 12)
      .method("beep", beep, 2)
      .method("refresh", refresh);
}

}  // namespace dv
