// How the terminal browse reaches its data: the skip protocol over the browse's blocks, and the redraw requests.
#include <algorithm>

#include "terminal/browse/engine.h"
#include "terminal/screen/screen.h"

namespace dv::browse {
namespace {

constexpr const char* kGoTopOverwritten =
    "The Tbrowse object was overwritten in Tbrowse:GoTopBlock;Note: Tbrowse passes one argument to the skipper, the   "
    ";Tbrowse object self. If you are using local code block  ;variables in the parameter list (for example <var1> and "
    ";<var2> ), specify the codeblock as e.g.                 ;     oTbr:GoTopBlock := {|obj,var1,var2| .... }        "
    " ";
constexpr const char* kGoBottomOverwritten =
    "The Tbrowse object was overwritten in Tbrowse:GoBottomBlock. ;Note: Tbrowse passes one argument to the skipper, "
    "the Tbrowse;object self. If you are using local code block variables in  ;the parameter list (for example <var1> "
    "and <var2>), specify  ;it e.g. as   oTbr:GoBottomBlock := {|obj,var1,var2| .... }   ";

// The state of `_n_stable` and the HitBottom mark that may ride on it. A pass in progress is negative, so the mark is
// told apart by being far above every state.
struct Decoded {
  int state;
  bool marked;
};
Decoded decoded(int value) {
  const bool marked = value > kHitBottomMark / 2;
  return {marked ? value - kHitBottomMark : value, marked};
}

// Evaluates the skip block with (n, the browse), the browse passed in a place of its own so that a block that
// overwrites its parameter is seen. NIL when it did.
Value skip_block(Tb tb, int n, bool same_object_too, int& skipped) {
  Held browse(tb.self);
  const Value answer =
      evaluate(tb.self[kSkipBlock], Args(2, std::array{Value(n).record(), by_ref(browse).place}.data()));
  if (!browse.is_object() || (same_object_too && !browse.is_same(tb.self))) {
    vgs_rte(Err::wrong_parameters, kSkipOverwritten);
    return {};
  }
  if (!answer.is_numeric()) vgs_rte(Err::developer_warning, "Tbrowse:SkipBlock must return numeric value");
  // No block skips further than it was asked to, nor the other way: an answer that does is held to the count.
  const int most = std::max(n, 0), least = std::min(n, 0);
  skipped = answer.is_numeric() || answer.is_logical() ? std::clamp(answer.integer(), least, most) : 0;
  return true;
}

void go_block(Tb tb, Ivar block, const char* overwritten) {
  if (!tb.self[block].is_block()) return;
  Held browse(tb.self);
  evaluate(tb.self[block], Args(1, std::array{by_ref(browse).place}.data()));
  if (!browse.is_object()) vgs_rte(Err::wrong_parameters, overwritten);
}

}  // namespace

Value evaluate(Value block, Args args) {
  if (!block.is_block()) vgs_rte_fatal(Err::illegal_type, "block missing in tbrowse Object");
  CellWindow* const window = screen.stdscr;
  const CellPos cursor = window ? window->cursor() : CellPos{}, logical = screen.cursor;
  const Value answer = eval_with(block, args);
  if (window != nullptr && window == screen.stdscr && window->cursor() != cursor) {
    window->move_cursor(cursor);
    screen.cursor = logical;
  }
  return answer;
}

int skip(Tb tb, int n, SkipMode mode) {
  const int alignment = mode == SkipMode::plain ? 0 : tb(kRowPos) - 1 - tb(kDataRow);
  int aligned = 0, skipped = 0;
  if (alignment != 0) {
    if (skip_block(tb, alignment, false, aligned).is_nil()) return 0;
    if (mode == SkipMode::align) {
      tb.set(kDataRow, tb(kRowPos) - 1);
      return 1;
    }
  }
  if (skip_block(tb, n, true, skipped).is_nil()) return 0;
  if (mode == SkipMode::report && n != 0 && skipped != n) {
    n > 0 ? request(tb, kHitBottomMark) : tb.set_flag(kHitTop, true);
  }
  if (alignment != 0) {
    int undone = 0;
    if (skip_block(tb, -aligned, false, undone).is_nil()) return 0;
  }
  return skipped;
}

void align(Tb tb) { skip(tb, 0, SkipMode::align); }

void go_top_block(Tb tb) {
  go_block(tb, kGoTopBlock, kGoTopOverwritten);
  tb.set(kDataRow, 0);
}

void go_bottom_block(Tb tb) {
  go_block(tb, kGoBottomBlock, kGoBottomOverwritten);
  tb.set(kDataRow, data_rows(tb) - 1);
}

int stable_state(Tb tb) { return decoded(tb(kState)).state; }
bool has_mark(Tb tb) { return decoded(tb(kState)).marked; }
void set_state(Tb tb, int state, bool marked) { tb.set(kState, state + (marked ? kHitBottomMark : 0)); }

// A request never lowers the work already pending; a second one during a pass restarts with a full redraw.
void request(Tb tb, int code) {
  auto [state, marked] = decoded(tb(kState));
  if (code == kHitBottomMark) {
    marked = true;
  } else if (state == kSettled || state == kRedrawOldRow) {
    if (state == kSettled) tb.set(kOldRow, tb(kRowPos));
    state = code > kRedrawOldRow ? code : kRedrawOldRow;
  } else {
    state = kRedrawAll;
  }
  tb.set_flag(kStable, false);
  set_state(tb, state, marked);
}

bool no_columns(Tb tb) {
  if (tb.columns() > 0 && tb.self[kColumns].size() > 0) return false;
  vgs_rte(Err::illegal_value, "no columns in tbrowse object");
  return true;
}

bool step_row(Tb tb, bool down) {
  const int row = tb(kRowPos);
  if (down ? row >= data_rows(tb) : row <= 1) return false;
  request(tb, kRedrawOldRow);
  tb.set(kRowPos, row + (down ? 1 : -1));
  return true;
}

void drop_colour_rect(Tb tb) {
  tb.set(kRectTop, 0);
  tb.set(kRectBottom, -1);
}

}  // namespace dv::browse
