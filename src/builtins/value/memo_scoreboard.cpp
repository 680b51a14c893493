// What the memo editor shows on the scoreboard line.
#include "core/operator/unary.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"

namespace dv {
namespace {

constexpr int kRow = 0, kColumn = 60;
constexpr int kInsertMark = 1;  // for _LANGNAMES()

void show(std::string_view text) {
  call("setpos", kRow, kColumn);
  call("dispout", text);
}

void erase(std::string_view text) { show(std::string(text.size(), ' ')); }

template <class Action>
void keeping_cursor(Action action) {
  const Value row = call("row"), column = call("col");
  action();
  call("setpos", row, column);
}

// Once no key can come, the question counts as answered with Esc: the edit goes on, and the editor then ends as
// with Esc itself. A wait without limit would end the program instead, so the wait is made of short ones.
int answer() {
  constexpr double kPollSeconds = 1;
  for (;;) {
    const int key = call("inkey", kPollSeconds).integer_or(0);
    if (key != 0 || no_key_comes()) return key;
  }
}

}  // namespace

// MEMOSCOREE(): asks whether to abandon the edit; .T. without a scoreboard.
DV_PROCEDURE(memoscoree) {
  if (!flags.scoreboard) return true;
  constexpr std::string_view kQuestion = "Abort Edit (Y/N)?";
  int key = 0;
  keeping_cursor([&] {
    show(kQuestion);
    key = answer();
    erase(kQuestion);
  });
  return key == 'Y' || key == 'y';
}

// MEMOSCOREI(lInsert): shows or clears the mark of the insert mode.
DV_PROCEDURE(memoscorei) {
  if (!flags.scoreboard) return {};
  const std::string mark = call("_langnames", kInsertMark).string();
  keeping_cursor([&] { csifu(frame.param(0)) ? show(mark) : erase(mark); });
  return {};
}

}  // namespace dv
