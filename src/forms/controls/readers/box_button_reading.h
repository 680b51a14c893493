// What the readers of check boxes and radio buttons share: the keys that leave the button with an exit state of their
// own, and the letters that set, clear or toggle it and leave it with the exit state that it had, so that READ goes
// on as it came.
#pragma once

#include "forms/controls/reader_frame.h"

namespace dv::controls {

class BoxButtonReading : public ControlReading {
 public:
  using ControlReading::ControlReading;

 protected:
  // The reader's own rules, for the mouse, and then the common ones for every other key.
  template <class R, size_t N>
  Step dispatch_with_common(const KeyRule<R> (&own)[N], int key) {
    return covers(own, key) ? dispatch(own, key) : common(key);
  }

 private:
  Step toggle(int) { return send(object(), "select"), Step::leave; }
  Step check(int) { return send(object(), "select", true), Step::leave; }
  Step uncheck(int) { return send(object(), "select", false), Step::leave; }

  Step common(int key);

  static const KeyRule<BoxButtonReading> kCommonKeys[];
};

}  // namespace dv::controls
