#include "terminal/device/keyboard.h"

#include <algorithm>
#include <cwchar>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/keyboard/key_status.h"
#include "core/keyboard/keys.h"
#include "core/startup/signals.h"
#include "platform/console.h"
#include "terminal/device/curses_library.h"
#include "terminal/device/display.h"
#include "terminal/device/glyphs.h"
#include "terminal/device/raw_keys.h"

namespace dv::keyboard {
namespace {

constexpr int kRubout = 127;
constexpr int kEscapeDelayMs = 25;
constexpr int kFirstOwnCode = 4096;  // above every code of the library

static_assert(KEY_BREAK == kRawBreak && KEY_F0 == kRawF0 && KEY_LL == kRawLowerLeft, "the codes agree up to here");

constexpr uint32_t kShift = kStatusShift, kCtrl = kStatusCtrl, kAlt = kStatusAlt;

// Keys for which the library has no constant, or another one. What an xterm sends is understood as well, because many
// descriptions know less than their terminals do. The modifiers are those that the sequence tells of.
constexpr struct {
  const char* capability;
  const char* xterm;
  int raw;
  uint32_t modifiers = 0;
} kNamedKeys[] = {
    {"kend", "\033[F", kRawEnd},
    {"kend", "\033[4~", kRawEnd},
    {"khome", "\033[H", kRawHome},
    {"khome", "\033[1~", kRawHome},
    {"kcuu1", "\033[A", kRawUp},
    {"kcud1", "\033[B", kRawDown},
    {"kcuf1", "\033[C", kRawRight},
    {"kcub1", "\033[D", kRawLeft},
    {"kri", "\033[1;2A", kRawUp, kShift},  // with Shift, which the INKEY code does not tell apart
    {"kind", "\033[1;2B", kRawDown, kShift},
    {"kRIT", "\033[1;2C", kRawRight, kShift},
    {"kLFT", "\033[1;2D", kRawLeft, kShift},
    {"kcbt", "\033[Z", kRawInkeyBase + key::shift_tab, kShift},
    {"kUP5", "\033[1;5A", kRawInkeyBase + key::ctrl_up, kCtrl},
    {"kDN5", "\033[1;5B", kRawInkeyBase + key::ctrl_down, kCtrl},
    {"kRIT5", "\033[1;5C", kRawCtrlRight, kCtrl},
    {"kLFT5", "\033[1;5D", kRawCtrlLeft, kCtrl},
    {"kHOM5", "\033[1;5H", kRawCtrlHome, kCtrl},
    {"kEND5", "\033[1;5F", kRawCtrlEnd, kCtrl},
    {"kPRV5", "\033[5;5~", kRawCtrlPageUp, kCtrl},
    {"kNXT5", "\033[6;5~", kRawCtrlPageDown, kCtrl},
    {"kent", "\033OM", kRawEnter},
};

// The numeric keypad sends Esc, "O" and the key's character moved up by this much.
constexpr std::string_view kKeypad = "*+,-./0123456789";
constexpr int kKeypadOffset = 'p' - '0';

// An xterm's F1 to F12, and how it marks them in each row of raw codes: plain, with Shift, with Ctrl, with Alt.
constexpr std::string_view kXtermFunctionKeys[kFunctionKeysInRow] = {"1P",  "1Q",  "1R",  "1S",  "15~", "17~",
                                                                     "18~", "19~", "20~", "21~", "23~", "24~"};
constexpr std::string_view kXtermModifiers[] = {"", ";2", ";5", ";3"};
constexpr uint32_t kModifiersOfRow[] = {0, kShift, kCtrl, kAlt};

struct Keyboard {
  WINDOW* pad = nullptr;  // reading from a pad never refreshes the screen
  std::map<int, int> raw_of_code;
  std::map<int, uint32_t> modifiers_of_code;  // where the raw code does not tell them
  uint32_t last_modifiers = 0;
  // Codes to be read before the library's: what a reader looked at and gave back, and keys typed ahead that were
  // read with a terminal's answers. The library itself finds no key sequence in what it is given back.
  std::deque<int> given_back;
  bool typed = false;  // a person is at the other end
  bool ended = false;
} state;
bool keys_from_terminal = false;  // known while the terminal still answers

// Without `relabel`, a sequence that already is one of our keys stays that key.
void learn(const std::string& sequence, int raw, bool relabel, uint32_t modifiers = 0) {
  if (sequence.empty()) return;
  const int known = key_defined(sequence.c_str());
  const int own = kFirstOwnCode + raw;
  const auto take = [&](int code, bool replace) {
    if (!state.raw_of_code.try_emplace(code, raw).second && !replace) return;
    state.raw_of_code[code] = raw;
    state.modifiers_of_code[code] = modifiers;
  };
  if (known > 0 && relabel) take(known, true);
  if (known > KEY_LL) take(known, false);
  if (known == 0 && define_key(sequence.c_str(), own) == OK) take(own, true);
}

// From F13 on, each row of twelve raw function keys is one modifier more: Shift, Ctrl, Alt.
uint32_t modifiers_of_raw(int raw) {
  const int row = (raw - kRawF0 - 1) / kFunctionKeysInRow;
  return raw > kRawF0 && row < static_cast<int>(std::size(kModifiersOfRow)) ? kModifiersOfRow[row] : 0;
}

// An xterm's fourth row of function keys is Ctrl with Shift, and Alt is its fifth.
void learn_alt_function_keys() {
  if (terminal_capability("kf49").find(";3") == std::string::npos) return;
  for (int key = 3 * kFunctionKeysInRow + 1; key <= 5 * kFunctionKeysInRow; ++key) {
    state.raw_of_code[KEY_F0 + key] = kRawF0 + key - kFunctionKeysInRow;
    state.modifiers_of_code[KEY_F0 + key] = key <= 4 * kFunctionKeysInRow ? kCtrl | kShift : kAlt;
  }
}

void learn_xterm_function_keys() {
  int raw = kRawF0;
  for (std::size_t row = 0; row < std::size(kXtermModifiers); ++row) {
    for (const std::string_view key : kXtermFunctionKeys) {
      std::string tail(key);
      tail.insert(tail.size() - 1, kXtermModifiers[row]);
      learn(tail.size() == 2 ? std::string("\033O") + tail.back() : "\033[" + tail, ++raw, false, kModifiersOfRow[row]);
    }
  }
}

void learn_keys() {
  state.raw_of_code = {{kRubout, kRawBackspace}};
  for (const auto& key : kNamedKeys) {
    learn(terminal_capability(key.capability), key.raw, true, key.modifiers);
    learn(key.xterm, key.raw, false, key.modifiers);
  }
  for (const char key : kKeypad) learn(std::string("\033O") + static_cast<char>(key + kKeypadOffset), key, false);
  learn_xterm_function_keys();
  learn_alt_function_keys();
}

int next_code(int timeout_ms) {
  if (!state.given_back.empty()) {
    const int code = state.given_back.front();
    state.given_back.pop_front();
    return code;
  }
  wtimeout(state.pad, timeout_ms);
  return wgetch(state.pad);
}

void give_back(int code) { state.given_back.push_front(code); }

// After Esc and "[": a key that nobody knows must not act as Esc and type the rest. False when nothing follows.
bool skip_control_sequence() {
  int code = next_code(0);
  if (code == ERR) return false;
  while (code >= ' ' && code < '@') code = next_code(kEscapeDelayMs);
  if (code != ERR && (code < '@' || code > '~')) give_back(code);
  return true;
}

// The library has already waited for the rest of a sequence, so a character that is there came with the Esc.
int escape_or_alt_key() {
  const int next = state.typed ? next_code(0) : ERR;
  if (next == ERR) return key::escape;
  if (next == '[' && skip_control_sequence()) return kNoKey;
  if (const std::optional<int> raw = raw_alt_key(next)) {
    state.last_modifiers = kAlt;
    return *raw;
  }
  give_back(next);
  return key::escape;
}

// A character that the code page lacks is no key. A byte that the locale cannot read stands for itself.
int typed_character(int first_byte) {
  constexpr auto kInvalid = static_cast<std::size_t>(-1);
  constexpr auto kIncomplete = static_cast<std::size_t>(-2);
  std::mbstate_t shift{};
  wchar_t character = 0;
  const auto feed = [&](int code) {
    const char byte = static_cast<char>(code);
    return code == ERR || code >= KEY_MIN ? kInvalid : std::mbrtowc(&character, &byte, 1, &shift);
  };
  std::size_t outcome = feed(first_byte);
  while (outcome == kIncomplete) {
    const int code = next_code(kEscapeDelayMs);
    outcome = feed(code);
    if (outcome == kInvalid && code != ERR) give_back(code);
  }
  return outcome == kInvalid ? first_byte : byte_of_glyph(character).value_or(kNoKey);
}

int raw_key(int code) {
  state.last_modifiers = 0;
  if (code == KEY_RESIZE) display::repaint();
  if (const auto found = state.raw_of_code.find(code); found != state.raw_of_code.end()) {
    const auto told = state.modifiers_of_code.find(code);
    state.last_modifiers = told != state.modifiers_of_code.end() ? told->second : modifiers_of_raw(found->second);
    return found->second;
  }
  if (code == key::escape) return escape_or_alt_key();
  if (code > KEY_LL) return kNoKey;
  if (code >= KEY_MIN) state.last_modifiers = modifiers_of_raw(code);
  return code > kRubout && code < KEY_MIN ? typed_character(code) : code;
}

bool input_is_ready(int timeout_ms) {
  return platform::wait_for_input(platform::kStandardInput, timeout_ms) == platform::Readiness::ready;
}

// The library's code of the key sequence at the start of `bytes`, and its length; a lone byte is itself. The library
// also knows a sequence by a text that only begins with it, so the shortest one that it knows is the key.
std::pair<int, std::size_t> first_key_of(std::string_view bytes) {
  constexpr std::size_t kLongestSequence = 16;
  if (bytes.front() == key::escape) {
    for (std::size_t length = 2; length <= std::min(bytes.size(), kLongestSequence); ++length) {
      if (const int code = key_defined(std::string(bytes.substr(0, length)).c_str()); code > 0) return {code, length};
    }
  }
  return {static_cast<unsigned char>(bytes.front()), 1};
}

// Keys typed while the terminal was asked about its window come first, as the keys that their sequences are.
void take_back_typed_ahead() {
  const std::string given = platform::take_given_back_input();
  for (std::string_view bytes = given; !bytes.empty();) {
    const auto [code, length] = first_key_of(bytes);
    state.given_back.push_back(code);
    bytes.remove_prefix(length);
  }
}

// Nothing when no byte could be read.
std::optional<int> take_key() {
  state.last_modifiers = 0;
  if (state.pad == nullptr) return input_is_ready(0) ? platform::read_byte(platform::kStandardInput) : std::nullopt;
  take_back_typed_ahead();
  const int code = next_code(0);
  return code == ERR ? std::nullopt : std::optional(raw_key(code));
}

}  // namespace

void attach() {
  keys_from_terminal = platform::is_terminal(platform::kStandardInput);
  cbreak();
  noecho();
  nonl();
  typeahead(-1);
  set_escdelay(kEscapeDelayMs);
  if (state.pad == nullptr) state.pad = newpad(1, 1);
  meta(state.pad, TRUE);
  keypad(state.pad, TRUE);
  if (state.raw_of_code.empty()) learn_keys();
  state.typed = platform::pass_control_keys(platform::kStandardInput);
  def_prog_mode();
}

void detach() {
  delwin(state.pad);
  state = {.ended = state.ended};
}

int read(int timeout_ms) {
  display::resume();
  while (!state.ended) {
    display::retake_after_stop();
    std::optional<int> key = take_key();
    if (!key) {
      if (!input_is_ready(timeout_ms)) return kNoKey;
      key = take_key();
    }
    // Input that stays ready yet yields nothing. Once is not enough: a background child may have taken the byte.
    state.ended = !key && input_is_ready(0);
    // A terminal's input has no end: one whose reads fail has gone, whether or not its hang-up reached us.
    if (state.ended && keys_from_terminal) end_as_if_signalled(platform::Signal::hang_up);
    if (key.value_or(kNoKey) != kNoKey) return *key;
  }
  return kEndOfInput;
}

uint32_t modifiers_of_last_key() { return state.last_modifiers; }

}  // namespace dv::keyboard
