// What every widget made for an xBase control carries beside its toolkit class: its type, how the screen treats its
// events and regions, and the control object that its callbacks are given.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "gui/layer/flat/main_window.h"

class QDataStream;

namespace dv {

class DvGuiWidget {
 public:
  explicit DvGuiWidget(unsigned type) : type_(type) {}
  virtual ~DvGuiWidget();

  // A widget of the type as a child of the screen's canvas, not yet placed or shown. Null for the types whose classes
  // are not part of this layer yet.
  static QWidget* create(unsigned type, QWidget* parent);

  // A closing screen's word to each of its widgets; the control keeps its widget.
  void derefDVobj();

  unsigned type() const { return type_; }
  DVvar* control() const { return control_; }
  void setControl(DVvar* control) { control_ = control; }

  QString tipText;
  bool bWidgetNeedKeys = false;
  bool bWidgetUseInkey = true;
  bool bWidgetDeleteOnClear = false;

 private:
  unsigned type_;
  DVvar* control_ = nullptr;
};

// The mixin of a widget, or null for a widget that has none.
DvGuiWidget* dv_widget(QObject* object);

class DvGuiCheckBox : public QCheckBox, public DvGuiWidget {
 public:
  explicit DvGuiCheckBox(QWidget* parent) : QCheckBox(parent), DvGuiWidget(kCheckBox) {}
};

class DvGuiPushButton : public QPushButton, public DvGuiWidget {
  Q_OBJECT

 public:
  DvGuiPushButton(QWidget* parent, const char* text);
  ~DvGuiPushButton() override;

  void setCallback(PushButtonCallback callback, DVvar* control);
  virtual void saveToStream(QDataStream& stream) const;
  virtual void loadFromStream(QDataStream& stream);

 protected slots:
  void s_clicked();
  void s_pressed();
  void s_released();

 private:
  void report(PushButtonEvent event, const char* slot);

  PushButtonCallback CallBackFn_g = nullptr;
  qint8 spare_ = 0;
};

class DvGuiLabel : public QLabel, public DvGuiWidget {
  Q_OBJECT

 public:
  DvGuiLabel(QWidget* parent, const char* name);

  virtual void saveToStream(QDataStream& stream) const;
  virtual void loadFromStream(QDataStream& stream);
};

}  // namespace dv
