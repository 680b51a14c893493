// The MDI area of an MDI main window. The first screen made in an empty area fills it, frameless, and keeps filling it
// as the area is resized; later screens are framed children that stay above it.
#pragma once

#include <QMdiArea>

namespace dv {

class DvGuiScreen;

class DvGuiUserWindow : public QMdiArea {
  Q_OBJECT

 public:
  explicit DvGuiUserWindow(QWidget* parent);
  ~DvGuiUserWindow() override;

  DvGuiScreen* newScreen(const char* caption, int id);
  void showChild(DvGuiScreen* screen);
  void showFillScreen(DvGuiScreen* screen);
  void fitScreen(DvGuiScreen* screen);
  void moveChild(DvGuiScreen* screen, int x, int y);
  void resizeChild(DvGuiScreen* screen, int width, int height);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The frame that the MDI area puts round a child; null for a screen that is no MDI child.
QWidget* mdi_frame(const DvGuiScreen* screen);

}  // namespace dv
