// A record that the moves pass over may still be shown: it went hidden (deleted under SET DELETED, or filtered out)
// while it was current. Every count of the engine runs through the skip block, which no longer counts that record, so
// the rows around it are reached one record off, and a record would show on two rows or be written from the wrong one.
#include "forms/browse/hidden_record.h"
#include "terminal/browse/engine.h"

namespace dv::browse {

// The row goes to the next record shown, whose row and those below it move up one. At the end the record before
// takes the row above instead, where it is shown already, and so does the cursor when it was on the hidden record.
// Either way every row is drawn again from there. Where no record is shown any more, nothing changes.
Handover hand_over_hidden_row(Tb tb) {
  if (!reads_work_area(tb) || !on_hidden_record()) return Handover::none;
  Handover taken = Handover::next;
  if (skip(tb, 1, SkipMode::plain) != 1) {
    if (skip(tb, -1, SkipMode::plain) != -1) return Handover::none;
    taken = Handover::previous;
    if (const int row = tb(kDataRow); row > 0) {
      if (tb(kRowPos) == row + 1) tb.set(kRowPos, row);
      tb.set(kDataRow, row - 1);
    }
  }
  request(tb, kRedrawRows);
  return taken;
}

}  // namespace dv::browse
