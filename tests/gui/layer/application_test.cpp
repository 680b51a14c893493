#include "gui/layer/flat/application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <vector>

#include "core/frame/statement_hook.h"

namespace dv {
namespace {

// Sees what reaches the application object.
class Recorder : public QObject {
 public:
  Recorder() { qApp->installEventFilter(this); }
  ~Recorder() override { qApp->removeEventFilter(this); }

  std::vector<int> types;
  QString text;

 protected:
  bool eventFilter(QObject* target, QEvent* e) override {
    if (target != qApp) return false;
    if (e->type() >= QEvent::User || e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
      types.push_back(e->type());
    }
    if (e->type() == QEvent::KeyPress) text += static_cast<QKeyEvent*>(e)->text();
    return false;
  }
};

TEST(Pump, PostedEventsArriveWithTheNextPumpAndSayTheyWait) {
  Recorder seen;
  event_timing.events_pending = false;
  DVGUIapplicPostUserEvent(999);
  EXPECT_FALSE(event_timing.events_pending);
  DVGUIapplicPostUserEvent(1000);
  EXPECT_TRUE(event_timing.events_pending);
  EXPECT_EQ(DVGUIapplicPostKbdEvent("a\xE9"), 2u);
  EXPECT_EQ(DVGUIapplicPostKbdEvent(nullptr), 0u);
  EXPECT_TRUE(seen.types.empty());
  DVGUIapplicProcessEvents(50);
  EXPECT_EQ(seen.types,
            (std::vector<int>{1000, QEvent::KeyPress, QEvent::KeyRelease, QEvent::KeyPress, QEvent::KeyRelease}));
  EXPECT_EQ(seen.text, QString::fromLatin1("a\xE9"));
}

TEST(Pump, NothingIsDeliveredWhileBlocked) {
  Recorder seen;
  DVGUIapplicPostUserEvent(1001);
  _BlockProcessEvents = 1;
  DVGUIapplicProcessEvents(20);
  DVGUIapplicProcessOneEvent();
  DVGUIProcessEvents();
  _BlockProcessEvents = 0;
  EXPECT_TRUE(seen.types.empty());
  DVGUIapplicProcessEvents(20);
  EXPECT_EQ(seen.types, std::vector<int>{1001});
}

}  // namespace
}  // namespace dv
