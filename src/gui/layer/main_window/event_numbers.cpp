#include "gui/layer/main_window/event_numbers.h"

#include <QWidget>

namespace dv {
namespace {

struct Passed {
  QEvent::Type type;
  int number;
};

constexpr Passed kPassed[] = {
    {QEvent::Timer, 1},
    {QEvent::MouseButtonPress, 2},
    {QEvent::MouseButtonRelease, 3},
    {QEvent::MouseButtonDblClick, 4},
    {QEvent::MouseMove, 5},
    {QEvent::KeyPress, 6},
    {QEvent::KeyRelease, 7},
    {QEvent::FocusIn, 8},
    {QEvent::FocusOut, 9},
    {QEvent::Enter, 10},
    {QEvent::Leave, 11},
    {QEvent::Move, 13},
    {QEvent::Resize, 14},
    {QEvent::Show, 17},
    {QEvent::Hide, 18},
    {QEvent::Close, kCloseEvent},
    {QEvent::Quit, 20},
    {QEvent::WindowActivate, 24},
    {QEvent::WindowDeactivate, 25},
    {QEvent::Shortcut, 30},
    {QEvent::Wheel, 31},
    {QEvent::WindowTitleChange, 33},
    {QEvent::WindowIconChange, 34},
    {QEvent::FontChange, 35},
    {QEvent::ApplicationFontChange, 36},
    {QEvent::DragEnter, 60},
    {QEvent::DragMove, 61},
    {QEvent::DragLeave, 62},
    {QEvent::Drop, 63},
    {QEvent::LayoutRequest, 72},
    {QEvent::User, 1000},
};

enum ShownAs : int { kShowMinimized = 22, kShowNormal = 23, kShowMaximized = 28 };

// The old toolkit reported the new state of a window as an event of its own.
int window_state_number(const QObject* source) {
  const auto* window = qobject_cast<const QWidget*>(source);
  if (!window) return kNotPassed;
  if (window->isMinimized()) return kShowMinimized;
  return window->isMaximized() ? kShowMaximized : kShowNormal;
}

}  // namespace

int application_event_number(const QObject* source, const QEvent* e) {
  for (const Passed& passed : kPassed) {
    if (passed.type == e->type()) return passed.number;
  }
  if (e->type() == QEvent::WindowStateChange) return window_state_number(source);
  return kNotPassed;
}

}  // namespace dv
