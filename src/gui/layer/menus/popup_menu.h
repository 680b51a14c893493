// A pull-down menu of the main window's menu bar, by the id that the main window gave it.
#pragma once

#include <QMenu>

namespace dv {

class DvGuiPopupMenu : public QMenu {
  Q_OBJECT

 public:
  DvGuiPopupMenu(const QString& name, int id);

  int id() const { return id_; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int id_;
  QString name_;
};

}  // namespace dv
