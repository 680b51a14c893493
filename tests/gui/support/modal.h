// Acting on a modal dialog from inside its own loop: the dialog shows only once its loop runs, which may be long after
// the call that runs it has begun on a loaded machine.
#pragma once

#include <functional>

class QWidget;

namespace dv::test {

// Runs the action once on the modal dialog as soon as it shows; the toolkit's events are polled for it for a generous
// while.
void on_modal_dialog(std::function<void(QWidget*)> action);

// Runs the action once the widget shows; nothing when the widget goes first.
void once_shown(QWidget& widget, std::function<void()> action);

}  // namespace dv::test
