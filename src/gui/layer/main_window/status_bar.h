// The boxes of the status bar, placed by the status-bar classes at pixel positions, and the clock that reports the
// time to the clock item.
#pragma once

#include <QMap>
#include <QPalette>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace dv {

struct DVvar;

class DvGuiStatusBox : public QWidget {
  Q_OBJECT

 public:
  // Types outside 1 to 3 are type 1.
  enum Look : int { kSeparated = 1, kSunken = 2, kRaised = 3 };

  DvGuiStatusBox(QWidget* parent, int id, unsigned type, int flag);

  void setContents(const QString& text, QFont* font, int timeout, QColor* foreground, QColor* background);
  void setText(const QString& text, QFont* font, int timeout);
  QString text() const;
  QLabel* label() const { return label_; }
  void keepPalette() { palette_ = palette(); }

 private slots:
  void timeoutBox();

 private:
  QPalette palette_;
  int id_;
  QLabel* label_;
};

class DvGuiStatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit DvGuiStatusBar(QWidget* parent);

  DvGuiStatusBox* addBox(int x, int width, int type, int flag);
  bool remove(int id);
  bool setBoxText(int id, const QString& text, QFont* font, int timeout, QColor* foreground, QColor* background);
  DvGuiStatusBox* box(int id) const { return boxes_.value(id); }
  int lastBoxId() const { return boxCount_; }

 private:
  int boxCount_ = 0;
  QMap<int, QPointer<DvGuiStatusBox>> boxes_;
};

class DvGuiStatusClock : public QWidget {
  Q_OBJECT

 public:
  DvGuiStatusClock(QWidget* parent, const char* name, int seconds);

  void start(DVvar* item, int seconds);
  void stop();
  void setInterval(int seconds);
  bool running() const;

 private slots:
  void timeout();

 private:
  QTimer* timer_;
  DVvar* item_ = nullptr;
};

}  // namespace dv
