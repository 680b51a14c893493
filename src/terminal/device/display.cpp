#include "terminal/device/display.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/startup/signals.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "terminal/device/curses_library.h"
#include "terminal/device/glyphs.h"
#include "terminal/device/keyboard.h"

namespace dv::display {
namespace {

constexpr const char* kPlainTerminals[] = {"ansi", "vt100", "dumb"};
constexpr short kCursesColours[kCellColours] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr struct {
  Cell ours;
  attr_t theirs;
} kAttributes[] = {{kCellBold, A_BOLD},       {kCellBlink, A_BLINK},     {kCellUnderline, A_UNDERLINE},
                   {kCellReverse, A_REVERSE}, {kCellInvisible, A_INVIS}, {kCellAltCharset, A_ALTCHARSET}};
constexpr Cell kNeverShown = ~Cell{0};

struct Display {
  SCREEN* session = nullptr;
  bool suspended = false;
  CellWindow shown{CellRect{}};
  CellPos cursor;
  bool cursor_visible = true;
} state;

bool is_active() { return state.session != nullptr && !state.suspended; }

// The character in the locale's encoding; empty when it has none.
std::string encoded(char32_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t shift{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &shift);
  return length <= sizeof bytes ? std::string(bytes, length) : std::string();
}

cchar_t curses_cell(Cell cell) {
  attr_t attributes = A_NORMAL;
  for (const auto& [ours, theirs] : kAttributes) attributes |= cell & ours ? theirs : 0;
  wchar_t text[] = {static_cast<wchar_t>(glyph_of(byte_of(cell))), L'\0'};
  if (text[0] > L'~' && encoded(text[0]).empty()) {
    const std::optional<char> letter = line_drawing_letter(byte_of(cell));
    text[0] = letter.value_or('?');
    if (letter) attributes |= A_ALTCHARSET;
  }
  const int pair = has_colors() ? foreground_of(cell) * kCellColours + background_of(cell) : 0;
  cchar_t result;
  setcchar(&result, text, attributes, static_cast<short>(pair), nullptr);
  return result;
}

// The library spreads a wide character over the columns after it, where the next cell of a run would go; such a
// character ends the run of changed cells that goes to the library in one call, so that each cell keeps its column.
bool spreads(const cchar_t& cell) {
  const wchar_t character = cell.chars[0];
  return character > L'~' && ::wcwidth(character) > 1;
}

// The changed cells of a row, a run of them at a time.
void paint_row(const CellWindow& picture, int row, std::vector<cchar_t>& run) {
  const std::span<const Cell> cells = picture.row(row), shown = state.shown.row(row);
  if (std::ranges::equal(cells, shown)) return;
  // Where the picture is larger than what was shown, it is compared with 0, as a window answers outside itself.
  const auto changed = [&](size_t col) { return cells[col] != (col < shown.size() ? shown[col] : 0); };
  for (size_t col = 0; col < cells.size(); ++col) {
    if (!changed(col)) continue;
    const size_t first = col;
    run.clear();
    do {
      // Blanks mostly come many in a row.
      run.push_back(col > first && cells[col] == cells[col - 1] ? run.back() : curses_cell(cells[col]));
      state.shown.put({row, static_cast<int>(col)}, cells[col]);
    } while (!spreads(run.back()) && ++col < cells.size() && changed(col));
    // This call leaves the cursor alone, so the bottom-right cell does not scroll.
    mvwadd_wchnstr(stdscr, row, static_cast<int>(first), run.data(), static_cast<int>(run.size()));
  }
}

SCREEN* start_session() {
  if (!platform::get_env("TERM").value_or("").empty()) {
    if (SCREEN* session = newterm(nullptr, stdout, stdin)) return session;
  }
  for (const char* name : kPlainTerminals) {
    if (SCREEN* session = newterm(name, stdout, stdin)) return session;
  }
  return nullptr;
}

void register_colour_pairs() {
  if (!has_colors()) return;
  start_color();
  for (short pair = 1; pair < kCellColours * kCellColours; ++pair) {
    init_pair(pair, kCursesColours[pair / kCellColours], kCursesColours[pair % kCellColours]);
  }
}

// What endwin() sends, ready for a signal handler, which must not call into the library.
std::string farewell() {
  std::string bytes;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) bytes += terminal_capability(name);
  return bytes;
}

void take_over_signal(platform::Signal signal, platform::SignalHandler handler) {
  const platform::SignalHandler before = platform::on_signal(signal, handler);
  if (before != platform::default_signal_action) platform::on_signal(signal, before);
}

// Before the library starts, which would install handlers of its own that are not safe.
void guard_ways_out() {
  using platform::Signal;
  for (Signal signal : {Signal::terminate, Signal::quit, Signal::abort}) take_over_signal(signal, platform::die_of);
  // Where the runtime has not taken the hang-up, it shows as the end of input.
  take_over_signal(Signal::hang_up, platform::ignore_signal);
  // A stop gives the terminal back in a way that is safe in a handler. The library, finding a handler, leaves the
  // signal alone, where it would otherwise block it around each screen update at the cost of two system calls.
  take_over_signal(Signal::terminal_stop, platform::stop_process);
  [[maybe_unused]] static const int registered = std::atexit(suspend);
}

std::string plain_text(const CellWindow& picture) {
  std::string text;
  for (int row = 0; row < picture.rows(); ++row) {
    for (int col = 0; col < picture.cols(); ++col) {
      const Cell cell = picture.at({row, col});
      const std::string glyph = encoded(glyph_of(byte_of(cell)));
      text += glyph.empty() || cell & kCellInvisible ? " " : glyph;
    }
    text.erase(text.find_last_not_of(' ') + 1) += '\n';
  }
  text.erase(text.find_last_not_of('\n') + 1);
  return text.empty() ? text : text + '\n';
}

}  // namespace

Capabilities open() {
  close();
  std::setlocale(LC_CTYPE, "");
  std::fflush(stdout);
  platform::save_terminal_modes();
  guard_ways_out();
  state.session = start_session();
  if (state.session == nullptr) return {};
  state.suspended = false;
  state.shown = CellWindow(CellRect::at({}, LINES, COLS));
  state.cursor_visible = true;
  register_colour_pairs();
  keyboard::attach();
  platform::set_terminal_farewell(farewell());
  return {LINES, COLS, has_colors()};
}

void close() {
  if (state.session == nullptr) return;
  suspend();
  keyboard::detach();
  delscreen(std::exchange(state.session, nullptr));
}

void suspend() {
  if (!is_active()) return;
  state.suspended = true;
  // With nothing painted since the last time, endwin() would move the cursor back over what was printed meanwhile.
  if (isendwin()) {
    reset_shell_mode();
  } else {
    endwin();
  }
  platform::set_terminal_farewell({});
  platform::restore_terminal_modes();
}

void resume() {
  if (state.session == nullptr || !state.suspended) return;
  state.suspended = false;
  std::fflush(stdout);
  platform::set_terminal_farewell(farewell());
  reset_prog_mode();
  keyboard::attach();
}

void leave_picture_behind() {
  // A terminal with a second screen takes the picture away with it.
  const bool vanishes = is_active() && !terminal_capability("rmcup").empty();
  suspend();
  if (vanishes) std::fputs(plain_text(state.shown).c_str(), stdout);
}

void retake_after_stop() {
  if (!platform::continued_since_stop() || !is_active()) return;
  // The farewell went out and the shell's modes came back behind the library's back, which still counts the terminal
  // as its own: what the farewell undid is done again, and the picture painted afresh.
  reset_prog_mode();
  for (const char* name : {"smcup", "smkx"}) putp(terminal_capability(name).c_str());
  if (!state.cursor_visible) putp(terminal_capability("civis").c_str());
  platform::set_terminal_farewell(farewell());
  repaint();
}

void paint(const CellWindow& picture, CellPos cursor, bool cursor_visible) {
  if (state.session == nullptr) return;
  retake_after_stop();
  resume();
  std::fflush(stdout);
  std::vector<cchar_t> run;
  for (int row = 0; row < picture.rows(); ++row) paint_row(picture, row, run);
  if (cursor_visible != std::exchange(state.cursor_visible, cursor_visible)) curs_set(cursor_visible);
  state.cursor = cursor;
  wmove(stdscr, cursor.row, cursor.col);
  errno = 0;
  wrefresh(stdscr);
  // The library gives a failed write up without a word; a terminal that answers EIO has gone.
  if (errno == EIO) end_as_if_signalled(platform::Signal::hang_up);
}

void invalidate() {
  if (state.session != nullptr) clearok(curscr, TRUE);
}

void repaint() {
  const CellWindow picture = state.shown;
  state.shown.fill(state.shown.whole(), kNeverShown);
  invalidate();
  paint(picture, state.cursor, state.cursor_visible);
}

void ring_bell() {
  if (is_active()) beep();
  std::fflush(stdout);
}

}  // namespace dv::display
