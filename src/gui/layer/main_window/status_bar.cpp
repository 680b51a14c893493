#include "gui/layer/main_window/status_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <cstdio>

#include "core/runtime.h"
#include "gui/layer/flat/callbacks.h"

namespace dv {
namespace {

constexpr TraceBits kTraceRemove = mask1(0x200);
constexpr int kSeparatorWidth = 3;
constexpr int kMillisecondsPerSecond = 1000;

void frame_label(QLabel* label, QFrame::Shape shape, QFrame::Shadow shadow) {
  label->setFrameStyle(shape | shadow);
  label->setLineWidth(1);
}

}  // namespace

DvGuiStatusBox::DvGuiStatusBox(QWidget* parent, int id, unsigned type, int) : QWidget(parent), id_(id) {
  setObjectName("status bar box");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  label_ = new QLabel(this);
  layout->addWidget(label_);
  switch (type) {
    case kSunken: frame_label(label_, QFrame::Panel, QFrame::Sunken); break;
    case kRaised: frame_label(label_, QFrame::Panel, QFrame::Raised); break;
    default: {
      auto* separator = new QLabel(this);
      frame_label(separator, QFrame::VLine, QFrame::Sunken);
      separator->setFixedWidth(kSeparatorWidth);
      layout->addWidget(separator);
    }
  }
}

void DvGuiStatusBox::setContents(const QString& text, QFont* font, int timeout, QColor* foreground,
                                 QColor* background) {
  if (foreground || background) {
    QPalette coloured = label_->palette();
    if (foreground) coloured.setColor(QPalette::WindowText, *foreground);
    if (background) coloured.setColor(QPalette::Window, *background);
    label_->setAutoFillBackground(background != nullptr);
    label_->setPalette(coloured);
  } else {
    label_->setAutoFillBackground(false);
    label_->setPalette(palette_);
  }
  setText(text, font, timeout);
}

// The time-out travels with the text and clears nothing.
void DvGuiStatusBox::setText(const QString& text, QFont* font, int) {
  if (font) label_->setFont(*font);
  label_->setText(text);
}

QString DvGuiStatusBox::text() const { return label_->text(); }

void DvGuiStatusBox::timeoutBox() { label_->clear(); }

DvGuiStatusBar::DvGuiStatusBar(QWidget* parent) : QWidget(parent) { setObjectName("status bar box holder"); }

DvGuiStatusBox* DvGuiStatusBar::addBox(int x, int width, int type, int flag) {
  const int id = ++boxCount_;
  auto* box = new DvGuiStatusBox(this, id, static_cast<unsigned>(type), flag);
  box->move(x, 0);
  box->setFixedSize(width < 1 ? this->width() - x : width, height());
  boxes_[id] = box;
  box->keepPalette();
  box->show();
  return box;
}

bool DvGuiStatusBar::remove(int id) {
  DvGuiStatusBox* box = boxes_.value(id);
  if (!box) return false;
  DV_TRACE(kTraceRemove, "-> DvGuiStatusBar::remove(%d) deleting=%p %s\n", id, static_cast<void*>(box), vgsCallstack());
  delete box;
  boxes_.remove(id);
  return true;
}

bool DvGuiStatusBar::setBoxText(int id, const QString& text, QFont* font, int timeout, QColor* foreground,
                                QColor* background) {
  DvGuiStatusBox* box = boxes_.value(id);
  if (!box) return false;
  box->setContents(text, font, timeout, foreground, background);
  return true;
}

DvGuiStatusClock::DvGuiStatusClock(QWidget* parent, const char* name, int seconds)
    : QWidget(parent), timer_(new QTimer(this)) {
  setObjectName(name);
  connect(timer_, &QTimer::timeout, this, &DvGuiStatusClock::timeout);
  timer_->start(seconds * kMillisecondsPerSecond);
}

void DvGuiStatusClock::start(DVvar* item, int seconds) {
  item_ = item;
  timer_->start(seconds * kMillisecondsPerSecond);
}

void DvGuiStatusClock::stop() { timer_->stop(); }

void DvGuiStatusClock::setInterval(int seconds) {
  if (timer_->isActive()) timer_->start(seconds * kMillisecondsPerSecond);
}

bool DvGuiStatusClock::running() const { return timer_->isActive(); }

void DvGuiStatusClock::timeout() {
  static char clock_text[9];
  if (!item_) return;
  const QTime now = QTime::currentTime();
  std::snprintf(clock_text, sizeof clock_text, "%.2d:%.2d:%.2d", now.hour(), now.minute(), now.second());
  _bb_gstatbar_ClockCallback(item_, clock_text);
}

}  // namespace dv
