// The ends that come to a GUI program from outside, each made the orderly end of a hang-up: a signal, which has to
// wake the pump that waits for the toolkit's events; the connection to the X server lost; the main window destroyed by
// another client. A dialog or menu that waits in a loop of the toolkit's own gives way to them.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/util/scope.h"

namespace dv {

// Once the application object exists.
void watch_ways_out();

// While one lives, a dialog, a menu or a loop of the toolkit's own waits in place of the pump. Once an end is asked
// for from outside, every dialog and menu then open is closed as if cancelled, and a menu bar run from the keyboard
// is left, so that the wait returns and the end can begin. When it ends, the keyboard goes back to the window that
// had it as the wait began.
class [[nodiscard]] ModalWait : Pinned {
 public:
  ModalWait();
  ~ModalWait();

 private:
  QPointer<QWidget> had_keyboard_;
};

// Whether an end has been asked for from outside, so that no dialog should open.
bool end_is_asked();
// Begins that end when one has been asked for and can begin; it then does not return. For the call that ran a dialog
// for xBase code, once the dialog is closed: never inside an event of the toolkit's.
void end_if_asked();

// Runs the dialog of `wait` unless an end has been asked for, and then begins that end if one has: the answer is
// `cancelled` when the dialog did not open.
template <class Answer, class Wait>
Answer unless_ended(Answer cancelled, Wait wait) {
  Answer answer = cancelled;
  if (!end_is_asked()) {
    const ModalWait counted;
    answer = wait();
  }
  end_if_asked();
  return answer;
}

}  // namespace dv
