#include "forms/read/settle.h"

#include <optional>

#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "forms/read/state.h"
#include "forms/read/validation.h"

namespace dv {
namespace {

using enum ExitState;

constexpr int kBack = -1, kForward = 1;

// An object may force its exit state through one of these members, once.
std::optional<ExitState> take_forced_exit(Value object) {
  std::optional<ExitState> forced;
  for (const char* member : {"donext", "onclickact"}) {
    if (!has_member(object, MemberQuery::variable, member)) continue;
    const int state = get(object, std::string_view(member)).integer_or(-1);
    if (state >= 0 && !forced) forced = static_cast<ExitState>(state);
    put(object, std::string_view(member), {});
  }
  return forced;
}

class Move {
 public:
  Move(Value list, int from, MoveRules rules) : list_(list), rules_(rules), pos_(from) {}

  int make(int jump) {
    if (const std::optional<int> ending = leave()) return *ending;
    const bool stays = jump < 0 && read_state.pendingpos <= 0;
    if (read_state.pendingpos > 0) {
      pos_ = std::exchange(read_state.pendingpos, 0);
    } else if (jump > 0 && (rules_.free_jump || !in_list() || jump <= pos_)) {
      return land_on(jump);
    } else if (jump > 0) {
      const int invalid = first_invalid(list_, pos_ + 1, jump);
      pos_ = invalid > 0 ? invalid : jump;
    } else if (!stays) {
      follow_exit();
    }
    if (!stays) pass_disabled(exit_ == up ? kBack : kForward);
    return arrive();
  }

 private:
  bool in_list() const { return pos_ >= 1 && pos_ <= list_.size(); }

  // Learns how the object was left. Answers an ending when that ends the READ.
  std::optional<int> leave() {
    if (read_state.killflag) return kReadAbandoned;
    if (in_list()) {
      const Value object = snapshot(list_[pos_]);
      const std::optional<ExitState> forced = take_forced_exit(object);
      if (!click_keys(object).empty()) return kReadEndsWithKeys;
      if (forced) set_exit_state(object, *forced);
      if (forced == write || forced == escape)
        call("lastkey", 0, Value(), forced == write ? key::ctrl_end : key::escape);
      exit_ = exit_state(object);
    }
    if (exit_ == escape) return kReadAbandoned;
    if (exit_ == write) return kReadEnds;
    if (exit_ == refused) {
      const ExitState last = progress_.lastexit;
      exit_ = last == up || last == down || last == enter ? last : progress_.direction;
    } else {
      progress_.lastpos = pos_;
      progress_.attopflag = progress_.atbottomflag = false;
    }
    return std::nullopt;
  }

  int land_on(int target) {
    pos_ = target;
    progress_.direction = down;
    if (!in_list()) {
      exit_ = down;
      return arrive();
    }
    set_exit_state(list_[pos_], stay);
    return make(0);
  }

  void follow_exit() {
    switch (exit_) {
      case up: return skip_to_next(pos_ - 1, kBack);
      case down:
      case enter: return skip_to_next(pos_ + 1, kForward);
      case top:
        progress_.attopflag = true;
        exit_ = down;
        return skip_to_next(1, kForward);
      case bottom:
        progress_.atbottomflag = true;
        exit_ = up;
        return skip_to_next(list_.size(), kBack);
      default: return;
    }
  }

  void skip_to_next(int start, int step) {
    const auto is_stop = [](Value object) {
      return is_enabled(object) && !optional_member(object, "getskip").logical_or(false);
    };
    for (pos_ = start; in_list() && !is_stop(list_[pos_]);) pos_ += step;
  }

  void pass_disabled(int step) {
    while (in_list() && !is_enabled(list_[pos_])) pos_ += step;
  }

  void wrap_around(bool off_top) {
    pos_ = off_top ? list_.size() : 1;
    pass_disabled(off_top ? kBack : kForward);
    progress_.direction = off_top ? up : down;
    exit_ = stay;
  }

  // Without READEXIT a move off an end goes back to where it started, unless it has been turned at the other end.
  void turn_back(bool off_top) {
    const bool leaves = flags.exit || (off_top ? progress_.atbottomflag : progress_.attopflag || exit_ == enter);
    if (leaves) return;
    (off_top ? progress_.attopflag : progress_.atbottomflag) = true;
    pos_ = progress_.lastpos;
    exit_ = off_top ? down : up;
  }

  int arrive() {
    if (!in_list()) rules_.wrap ? wrap_around(pos_ < 1) : turn_back(pos_ < 1);
    progress_.lastexit = exit_;
    if (!in_list()) return kReadEnds;
    set_exit_state(list_[pos_], exit_);
    return pos_;
  }

  const Value list_;
  const MoveRules rules_;
  ReadProgress& progress_ = read_state.progress;
  int pos_;
  ExitState exit_ = down;
};

}  // namespace

int settle(Value list, int from, int jump, MoveRules rules) { return Move(list, from, rules).make(jump); }

int first_invalid(Value list, int from, int to) {
  for (int pos = from; pos < to && pos <= list.size(); ++pos) {
    const TemporaryScope temporaries;
    const Value object = snapshot(list[pos]);
    if (is_enabled(object) && may_enter(object, Check::only) && !may_leave(object, Check::only)) return pos;
  }
  return 0;
}

}  // namespace dv
