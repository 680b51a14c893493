#include "gui/support/modal.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace dv::test {
namespace {

constexpr int kPollMs = 10;
constexpr int kMostPolls = 30'000 / kPollMs;

// Polls until `ready` answers a widget, then runs the action on it; the timer lives under `owner`.
void poll(QObject* owner, std::function<QWidget*()> ready, std::function<void(QWidget*)> action) {
  auto* timer = new QTimer(owner);
  auto polls = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, polls, ready, action] {
    QWidget* shown = ready();
    if (!shown && ++*polls < kMostPolls) return;
    timer->stop();
    timer->deleteLater();
    if (shown) action(shown);
  });
  timer->start(kPollMs);
}

}  // namespace

void on_modal_dialog(std::function<void(QWidget*)> action) {
  poll(
      qApp,
      [] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() ? modal : nullptr;
      },
      std::move(action));
}

void once_shown(QWidget& widget, std::function<void()> action) {
  QPointer<QWidget> watched(&widget);
  poll(
      &widget, [watched] { return watched && watched->isVisible() ? watched.data() : nullptr; },
      [action](QWidget*) { action(); });
}

}  // namespace dv::test
