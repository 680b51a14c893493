// The native list box and drop-down list behind the GUI list box control: items that show a picture and a text with
// an "&" accelerator, colour pairs by focus and selection, first-letter selection, and callbacks into the control.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QListWidget>
#include <QPointer>
#include <array>
#include <optional>
#include <string>

#include "gui/layer/flat/application.h"
#include "gui/layer/flat/list_box.h"
#include "gui/layer/widgets/widget.h"

namespace dv {

class DvGuiScreen;
class DvGuiListBox;

class DvGuiLbItem : public QListWidgetItem {
 public:
  static constexpr int kType = QListWidgetItem::UserType + 1;

  DvGuiLbItem(const QString& text, const QPixmap& picture, bool bitmap, DvGuiListBox* owner);

  bool isBitmap() const { return bBitmap_; }
  bool isSelectable() const { return (flags() & Qt::ItemIsSelectable) != 0; }
  void setSelectable(bool on);
  DvGuiListBox* owner() const { return owner_; }
  // The text in the bytes of the list's font, kept until the item changes.
  const char* bytes();

 private:
  bool bBitmap_;
  DvGuiListBox* owner_;
  std::string bytes_;
};

// Runs a callback into xBase code with the pump blocked, and puts the block back as it was: callbacks nest.
template <typename Callback, typename... Args>
void run_blocked(Callback callback, DVvar* control, Args... args) {
  if (!callback || !control) return;
  const int before = _BlockProcessEvents;
  _BlockProcessEvents = 1;
  callback(control, args...);
  _BlockProcessEvents = before;
}

// Whether the keyboard focus really came or went: a pop-up, such as the drop-down list of a combo box, takes the
// keyboard only while it is open and gives it back, and the control keeps its focus meanwhile.
inline bool focus_moved(const QFocusEvent* event) { return event->reason() != Qt::PopupFocusReason; }

// The item whose text carries "&" and the character typed, among the selectable ones; -1 for none.
int first_letter_row(const QAbstractItemModel* items, const QString& typed);
// The text without its accelerator marks: "&&" shows as "&", any other "&" not at all.
QString without_accelerator(const QString& text);

class DvGuiListBox : public QListWidget, public DvGuiWidget {
  Q_OBJECT

 public:
  // Colour slots: odd ones text, even ones background, a pair per state of focus and selection.
  static constexpr int kColourSlots = 8;

  explicit DvGuiListBox(QWidget* parent);
  ~DvGuiListBox() override;

  DvGuiScreen* screen() const;
  // The font whose code page the item texts and typed letters are in: the one given, else the application's.
  void setTextFont(const QFont& given);
  const QFont* textFont() const { return &textFont_; }
  bool focusFlag() const { return focus_ != 0; }
  void setCallbacks(DVvar* control, ListFocusCallback focus, ListSelectCallback select);
  void setColour(int slot, std::optional<QColor> colour);
  // The text and background of the pair for the state, when both are set.
  std::optional<std::pair<QColor, QColor>> colourPair(bool focused, bool selected) const;

  DvGuiLbItem* itemAt(int pos) const;  // 1-based
  // Makes the row current; in a list of many selections that only highlights it, and the user's choices stay.
  void highlightRow(int row);
  DvGuiLbItem* insertAt(int pos, const char* text, bool selectable, bool bitmap);
  int topRow() const;
  int visibleRows() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private slots:
  void slotSelItem(int row);

 private:
  bool colourDependsOnFocus() const;
  void repaintVisible();

  QPointer<QWidget> screen_;
  QFont textFont_;
  int focus_ = 0;
  std::array<std::optional<QColor>, kColourSlots> colours_;
  ListFocusCallback focusCallback_ = nullptr;
  ListSelectCallback selectCallback_ = nullptr;
};

class DvGuiComboBox : public QComboBox, public DvGuiWidget {
  Q_OBJECT

 public:
  explicit DvGuiComboBox(QWidget* parent);
  ~DvGuiComboBox() override;

  DvGuiScreen* screen() const;
  void setCallbacks(DVvar* control, ListFocusCallback focus, ListSelectCallback select);
  // The list keeps the height it has now: it opens below the box, that high.
  bool setListBox(DvGuiListBox* list);
  DvGuiListBox* listBox() const { return list_; }
  bool isOpen() const;
  void closeByClick();
  void showPopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The current item's text as its list shows it: the "&" of an accelerator is not shown.
  void paintEvent(QPaintEvent* event) override;

 private slots:
  void slotSelItem(int row);

 private:
  QPointer<QWidget> screen_;
  QPointer<DvGuiListBox> list_;
  int openHeight_ = 0;  // of the open list; 0 leaves it to the toolkit
  ListFocusCallback focusCallback_ = nullptr;
  ListSelectCallback selectCallback_ = nullptr;
};

// The font of the texts of a list box or drop-down list, null for other widgets.
const QFont* list_text_font(const QWidget* widget);

}  // namespace dv
