// The line edit behind a GET field: it shows the field while the GET system does the editing, so it takes no focus by
// itself and ignores the keys and the right and middle buttons; it knows the field's PICTURE mask.
#pragma once

#include <QLineEdit>

#include "gui/layer/widgets/widget.h"

namespace dv {

class DvLineEdit : public QLineEdit, public DvGuiWidget {
 public:
  DvLineEdit(QWidget* parent, const char* name);
  ~DvLineEdit() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  // One character per field position, with the codes of the converted PICTURE mask; empty for no mask.
  void setEditMask(const QString& mask) { editMask_ = mask; }
  const QString& editMask() const { return editMask_; }
  void setPassThrough(bool on) { passThrough_ = on; }
  void setFastEdit(int on) { guifast_ = on; }

  virtual QChar convertChar(QChar typed, QChar mask);
  virtual bool isEditableChar(QChar mask);
  int nextEditablePos(int pos, bool toLast);
  int lastEditablePos(bool toEnd);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QChar maskAt(int pos) const;

  QString editMask_;
  int guifast_ = 0;
  bool passThrough_ = false;
};

}  // namespace dv
