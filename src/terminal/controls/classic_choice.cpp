// ACHOICE4: the classic ACHOICE(), which draws its items straight onto the screen and runs its own key loop with the
// classic user-function protocol. Positions count from 0 here.
#include <algorithm>

#include "core/eval/evaluator.h"
#include "core/keyboard/keys.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "forms/controls/list_box/choice_protocol.h"
#include "forms/controls/reader_frame.h"
#include "terminal/keys/key_reader.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/output.h"
#include "terminal/screen/screen.h"

namespace dv {
namespace {

constexpr size_t kWidest = 132;            // of a drawn item
constexpr size_t kLongestFunction = 4096;  // of the user function's name

namespace arg {
enum : int { top, left, bottom, right, items, selectable, function, initial, relative };
}

// Which items can be chosen.
enum class Choosable { none = 0, some = 1, all = 2 };

using Mode = choice::Mode;
using enum choice::Answer;

constexpr int kNoAnswer = -1;

enum class Direction { up, down, none };

Direction direction_of(int key) {
  switch (key) {
    case key::up:
    case key::page_up:
    case key::ctrl_page_up:
    case key::ctrl_home:
    case key::home:
    case key::end: return Direction::up;
    case key::down:
    case key::page_down:
    case key::ctrl_page_down:
    case key::ctrl_end: return Direction::down;
    default: return Direction::none;
  }
}

class ClassicChoice {
 public:
  explicit ClassicChoice(Args args) : args_(args) {}

  int run() {
    if (!take_window() || !take_items()) return 0;
    take_flags();
    take_function();
    place_start();
    for (Loop pass;; pass.release_temporaries()) {
      if (const std::optional<int> result = step()) return *result;
    }
  }

 private:
  int count() const { return static_cast<int>(items_.size()); }
  int last() const { return count() - 1; }
  bool can_choose(int item) const { return state_ == Choosable::all || (state_ == Choosable::some && flags_[item]); }

  // The window, held to the screen; a given edge outside raises 313.
  bool take_window() {
    const int rows = screen.rows, cols = screen.cols;
    const auto edge = [&](int position, int fallback, int least, int most) -> std::optional<int> {
      const Value given = args_[position];
      if (given.is_nil()) return fallback;
      const int value = given.is_logical() ? given.logical() : given.integer_or(fallback);
      if (value >= least && value <= most) return value;
      vgs_rte(Err::argument_value, format("param#%d in ACHOICE", position + 1));
      return std::nullopt;
    };
    const auto top = edge(arg::top, 0, 0, rows - 1);
    const auto left = top ? edge(arg::left, 0, 0, cols - 1) : std::nullopt;
    const auto bottom = left ? edge(arg::bottom, rows - 1, *top, rows - 1) : std::nullopt;
    const auto right = bottom ? edge(arg::right, cols - 1, *left, cols - 1) : std::nullopt;
    if (!right) return false;
    area_ = {*top, *left, *bottom, *right};
    return true;
  }

  // The leading texts that are not empty.
  bool take_items() {
    const Value items = args_[arg::items];
    if (!items.is_array()) {
      vgs_rte(Err::developer_warning, "No array in ACHOICE");
      return false;
    }
    for (const Value item : items.elements()) {
      if (!item.is_text() || item.is_empty()) break;
      items_.emplace_back(item.text());
    }
    if (items_.empty()) {
      vgs_rte(Err::developer_warning, "Empty array in ACHOICE");
      return false;
    }
    visible_ = std::min(area_.bottom - area_.top + 1, count());
    width_ = area_.right - area_.left + 1;
    return true;
  }

  // A flag that is missing, of another kind, or an expression of another value ends the reading: that item and the
  // ones after it cannot be chosen.
  void take_flags() {
    const Value given = args_[arg::selectable];
    flags_.assign(count(), true);
    if (given.is_logical()) state_ = given.logical() ? Choosable::all : Choosable::none;
    if (!given.is_array()) return;
    bool reading = true;
    for (int i = 0; i < count(); ++i) {
      reading = reading && i < given.size() && flag_of(given[i + 1], flags_[i]);
      if (!reading) flags_[i] = false;
    }
    const int chosen = static_cast<int>(std::count(flags_.begin(), flags_.end(), true));
    state_ = chosen == 0 ? Choosable::none : chosen == count() ? Choosable::all : Choosable::some;
  }

  // A flag is a logical, or a text whose value is a logical or a number.
  static bool flag_of(Value element, std::vector<bool>::reference flag) {
    Value value = element;
    if (element.is_text()) value = exp_eval(element.text());
    if (!(value.is_logical() || (element.is_text() && value.is_numeric_or_logical()))) return false;
    flag = value.logical();
    return true;
  }

  void take_function() {
    const std::string_view name = trimmed(args_[arg::function].text_or(""));
    if (name.size() < kLongestFunction) function_ = name;
  }

  void place_start() {
    current_ = args_.integer_within(arg::initial, 1, last() + 1, 1) - 1;
    relative_ = visible_ == 1 ? 0 : args_.integer_within(arg::relative, 1, visible_ - 1, 1);
    if (state_ == Choosable::some) {
      const int at_or_after = nearest(current_, 1), before = nearest(current_ - 1, -1);
      current_ = at_or_after >= 0 ? at_or_after : before;
      if (current_ < 0) {
        state_ = Choosable::none;
        current_ = 0;
      }
    }
    first_ = std::clamp(current_ - relative_, 0, std::max(0, count() - visible_));
  }

  // The first item from `from` on, in the direction of `step`, that can be chosen; -1 for none.
  int nearest(int from, int step) const {
    for (int i = from; i >= 0 && i < count(); i += step) {
      if (can_choose(i)) return i;
    }
    return -1;
  }

  void draw_row(int item, ColourRole colour) const {
    select_colour(colour);
    std::string text = items_[item].substr(0, kWidest);
    text.resize(std::min<size_t>(width_, kWidest), ' ');
    vgs_gmvwaddstr(screen.stdscr, {area_.top + item - first_, area_.left}, text);
  }

  void draw() {
    if (first_ != drawn_first_) {
      for (int k = 0; k < visible_; ++k) {
        const int item = first_ + k;
        const ColourRole colour = !can_choose(item)  ? kUnselectedItem
                                  : item == current_ ? kEnhancedItem
                                                     : kStandardItem;
        draw_row(item, colour);
      }
      drawn_first_ = first_;
    } else {
      draw_row(current_, kEnhancedItem);
    }
    select_colour(kStandardItem);
    screen.stdscr->move_cursor({screen.stdscr->rows() - 1, screen.stdscr->cols() - 1});
    if (last_answer_ != kSearch) DvTui_refresh();
  }

  std::optional<int> step() {
    draw();
    int key = last_key_;
    if (state_ == Choosable::none) {
      if (function_.empty()) return 0;
      key = key::none;
      mode_ = Mode::nothing_selectable;
    } else if (last_answer_ != kSearch) {
      ran_dry_ = !controls::key_can_come();
      key = last_key_ = DvTui_getkey_or_escape();
      mode_ = Mode::idle;
    }
    if (state_ != Choosable::none) {
      draw_row(current_, can_choose(current_) ? kStandardItem : kUnselectedItem);
      DvTui_refresh();
      DvTui_setpos({area_.top + current_ - first_, area_.left});
    }
    const int before = current_;
    if (const std::optional<int> result = handle(key)) return result;
    if (mode_ != Mode::exception && mode_ != Mode::nothing_selectable && current_ == before) {
      const Direction direction = direction_of(key);
      mode_ = direction == Direction::up ? Mode::top_hit : direction == Direction::down ? Mode::bottom_hit : Mode::idle;
    }
    if (function_.empty()) return std::nullopt;
    // Once no key can come the Esc given in its place ends the choice, even where the user function would go on.
    const std::optional<int> result = ask_function();
    return result || !ran_dry_ ? result : 0;
  }

  std::optional<int> handle(int key) {
    const bool plain = function_.empty();
    switch (key) {
      case key::up: return move_by_line(-1), std::nullopt;
      case key::down: return move_by_line(1), std::nullopt;
      case key::page_up: return page(-1), std::nullopt;
      case key::page_down: return page(1), std::nullopt;
      case key::ctrl_page_up: return to_first(), std::nullopt;
      case key::ctrl_page_down: return to_last(), std::nullopt;
      case key::ctrl_home: return to_window_end(first_, 1), std::nullopt;
      case key::ctrl_end: return to_window_end(first_ + visible_ - 1, -1), std::nullopt;
      case key::none: return std::nullopt;
      default: break;
    }
    if (!plain) {
      // After a search that the user function asked for, it is asked again in mode 0 about the same key.
      if (last_answer_ != kSearch) mode_ = Mode::exception;
      return std::nullopt;
    }
    switch (key) {
      case key::home: return to_first(), std::nullopt;
      case key::end: return to_window_end(first_, 1), std::nullopt;  // as Ctrl+Home, not to the last item
      case key::enter: return current_ + 1;
      case key::escape:
      case key::left:
      case key::right: return 0;
      default:
        if (is_letter(key)) search(key);
        return std::nullopt;
    }
  }

  static bool is_letter(int key) { return key::is_character(key) && vgsNatIsPrint(key); }

  void show_current_at_top() { first_ = current_; }
  void show_current_at_bottom() { first_ = std::max(0, current_ - visible_ + 1); }
  void follow() {
    if (current_ < first_) show_current_at_top();
    if (current_ > first_ + visible_ - 1) show_current_at_bottom();
  }

  void move_by_line(int step) {
    if (const int next = nearest(current_ + step, step); next >= 0) current_ = next;
    follow();
  }

  // The item reached takes the highlight's row when it had to move on to one that can be chosen; when that is the
  // item the key started from, the window stays as it was.
  void page(int direction) {
    const int start = current_, window = first_, relative = current_ - first_ + 1, rows = visible_ - 1;
    if (direction < 0) {
      current_ = std::max(0, current_ - rows);
      first_ = std::max(current_, first_ - rows);
    } else {
      current_ = std::min(last(), current_ + rows);
      first_ = std::min(count() - visible_, first_ + rows);
    }
    if (can_choose(current_)) return;
    int found = nearest(current_, direction);
    if (found < 0) found = nearest(current_, -direction);
    current_ = found < 0 ? start : found;
    if (current_ == start) {
      first_ = window;
      return;
    }
    first_ = std::clamp(current_ - relative + 1, 0, std::max(0, count() - visible_));
    follow();
  }

  void to_first() {
    if (const int found = nearest(0, 1); found >= 0) current_ = found;
    show_current_at_top();
  }

  void to_last() {
    if (const int found = nearest(last(), -1); found >= 0) current_ = found;
    show_current_at_bottom();
  }

  // From the window's first or last row inward; the window does not move.
  void to_window_end(int from, int step) {
    if (const int found = nearest(std::clamp(from, 0, last()), step); found >= 0) current_ = found;
  }

  // From the item after the current one round to the one before it.
  bool search(int key) {
    const int wanted = vgsNatUpper(key);
    for (int k = 1; k < count(); ++k) {
      const int item = (current_ + k) % count();
      if (can_choose(item) && vgsNatUpper(static_cast<unsigned char>(items_[item].front())) == wanted) {
        current_ = item;
        follow();
        return true;
      }
    }
    return false;
  }

  std::optional<int> ask_function() {
    const std::string text =
        format("%s(%d,%d,%d)", function_.c_str(), static_cast<int>(mode_), current_ + 1, current_ - first_);
    const Value answer = exp_eval(text);
    if (!answer.is_numeric_or_logical()) {
      vgs_rte(Err::illegal_value, "Illegal UDF return in ACHOICE");
      return 0;
    }
    last_answer_ = state_ == Choosable::none ? kAbandon : answer.is_logical() ? answer.logical() : answer.integer();
    switch (last_answer_) {
      case kAbandon: return 0;
      case kChoose: return current_ + 1;
      case kSearch:
        search(last_key_);
        mode_ = Mode::idle;
        return std::nullopt;
      default: return std::nullopt;
    }
  }

  const Args args_;
  CellRect area_;
  std::vector<std::string> items_;
  std::vector<bool> flags_;
  Choosable state_ = Choosable::all;
  std::string function_;
  int visible_ = 0, width_ = 0;
  int current_ = 0, first_ = 0, relative_ = 0;
  int drawn_first_ = -1;
  int last_key_ = key::none;
  bool ran_dry_ = false;  // the key of this pass came in place of one that can come no more
  int last_answer_ = kNoAnswer;
  Mode mode_ = Mode::idle;
};

Value classic_choice(Frame& frame) {
  if (screen.stdscr == nullptr) vgs_rte_fatal(Err::warning, "Achoice(): screen capability required");
  if (frame.args.count() <= arg::items) {
    vgs_rte(Err::argument_count, "at least 5 params required in ACHOICE");
    return 0;
  }
  return ClassicChoice(frame.args).run();
}

}  // namespace

// ACHOICE4(nTop, nLeft, nBottom, nRight, aItems, [lSelectable | aSelectable], [cUserFunction], [nInitial],
// [nRelativeRow]): the number of the item chosen, or 0. A user function sees it as ACHOICE in the call stack.
DV_BUILTIN(achoice4) { return run_in_frame("durvanta", "achoice", kNoLine, args, classic_choice); }

}  // namespace dv
