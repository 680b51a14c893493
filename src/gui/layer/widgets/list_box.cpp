#include "gui/layer/widgets/list_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "core/language/code_page.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/fonts/charsets.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr TraceBits kTraceList = mask3(0x40000);
constexpr TraceBits kTraceKeys = mask3(0x40000) | mask2(0x4);
constexpr int kPictureLeft = 3;
constexpr int kTextGap = 5;

// An item paints its picture at the left and its text beside it, with the "&" accelerator underlined, in the list's
// colour pair for its state when the pair is set.
class ItemPainter : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* list = qobject_cast<const DvGuiListBox*>(parent());
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const auto pair = list ? list->colourPair(list->focusFlag(), selected) : std::nullopt;
    if (!pair) {
      QStyleOptionViewItem plain = option;
      plain.text.clear();
      plain.icon = {};
      QStyledItemDelegate::paint(painter, plain, index);
    }
    painter->save();
    const QRect cell = option.rect;
    if (pair) {
      painter->fillRect(cell, pair->second);
      painter->setPen(pair->first);
    } else {
      painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    if (!picture.isNull()) painter->drawPixmap(cell.left() + kPictureLeft, cell.top(), picture);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
      DV_TRACE(kTraceList, "%s %s/%d DvGuiLbItem:paint() text=%s\n", vgs_timestr(), __FILE__, __LINE__,
               text.toLatin1().constData());
      const int left = cell.left() + picture.width() + kTextGap;
      painter->drawText(QRect(left, cell.top(), cell.right() - left, cell.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    const QString text = index.data(Qt::DisplayRole).toString();
    const QSize words = option.fontMetrics.size(Qt::TextShowMnemonic, text);
    return {kPictureLeft + picture.width() + kTextGap + words.width(),
            std::max(picture.height(), option.fontMetrics.height())};
  }
};

// A picture file, read once while the cache keeps it; an empty picture when the file holds none.
QPixmap picture_of(const QString& file) {
  QPixmap picture;
  if (!QPixmapCache::find(file, &picture) && picture.load(file)) QPixmapCache::insert(file, picture);
  return picture;
}

}  // namespace

DvGuiLbItem::DvGuiLbItem(const QString& text, const QPixmap& picture, bool bitmap, DvGuiListBox* owner)
    : QListWidgetItem(nullptr, kType), bBitmap_(bitmap), owner_(owner) {
  setData(Qt::DisplayRole, text);
  if (!picture.isNull()) setData(Qt::DecorationRole, picture);
}

void DvGuiLbItem::setSelectable(bool on) {
  setFlags(on ? flags() | Qt::ItemIsSelectable : flags() & ~Qt::ItemIsSelectable);
}

// The inverse of what showing the text did: the font's code page, then PC-8 under SET GUIASCII.
const char* DvGuiLbItem::bytes() {
  bytes_ = DvGuiFontStr2Char(text(), list_text_font(listWidget()));
  if (dv::flags.guiascii) vgsCodePageConvert(bytes_, kIsoToPc8);
  return bytes_.c_str();
}

int first_letter_row(const QAbstractItemModel* items, const QString& typed) {
  if (typed.isEmpty()) return -1;
  const QString pattern = QStringLiteral("&") + typed.left(1);
  for (int row = 0; row < items->rowCount(); ++row) {
    const QModelIndex index = items->index(row, 0);
    const bool selectable = (items->flags(index) & Qt::ItemIsSelectable) != 0;
    if (selectable && index.data(Qt::DisplayRole).toString().contains(pattern, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

DvGuiListBox::DvGuiListBox(QWidget* parent) : QListWidget(parent), DvGuiWidget(kListBox), screen_(parent) {
  setObjectName("DvGuiListBox");
  if (const QFont* application = _bb_gappwindow_appQFont()) {
    fonts::set_charset(&textFont_, fonts::charset_of(application));
  }
  // A list over rows of the screen shows an item on each row, as the terminal's does: an item is a row of its font
  // high, and the list has no frame of its own (the program draws one around it where it wants one).
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new ItemPainter(this));
  setUniformItemSizes(false);
  connect(this, &QListWidget::currentRowChanged, this, &DvGuiListBox::slotSelItem);
}

DvGuiListBox::~DvGuiListBox() {
  disconnect(this, nullptr, this, nullptr);
  fonts::forget_charset(&textFont_);
}

// The code page goes with the font given, which the widget's own copy does not carry.
void DvGuiListBox::setTextFont(const QFont& given) {
  setFont(given);
  textFont_ = given;
  fonts::set_charset(&textFont_, fonts::charset_of(&given));
}

const QFont* list_text_font(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const DvGuiComboBox*>(widget)) widget = combo->listBox();
  const auto* list = qobject_cast<const DvGuiListBox*>(widget);
  return list ? list->textFont() : nullptr;
}

DvGuiScreen* DvGuiListBox::screen() const {
  for (QWidget* widget = screen_; widget; widget = widget->parentWidget()) {
    if (auto* found = qobject_cast<DvGuiScreen*>(widget)) return found;
  }
  return nullptr;
}

void DvGuiListBox::setCallbacks(DVvar* control, ListFocusCallback focus, ListSelectCallback select) {
  setControl(control);
  focusCallback_ = focus;
  selectCallback_ = select;
}

void DvGuiListBox::setColour(int slot, std::optional<QColor> colour) {
  colours_[slot - 1] = colour;
  viewport()->update();
}

std::optional<std::pair<QColor, QColor>> DvGuiListBox::colourPair(bool focused, bool selected) const {
  const int text = (focused ? 4 : 0) + (selected ? 2 : 0);
  if (!colours_[text] || !colours_[text + 1]) return std::nullopt;
  return std::make_pair(*colours_[text], *colours_[text + 1]);
}

DvGuiLbItem* DvGuiListBox::itemAt(int pos) const {
  if (pos < 1 || pos > count()) return nullptr;
  QListWidgetItem* found = item(pos - 1);
  return found && found->type() == DvGuiLbItem::kType ? static_cast<DvGuiLbItem*>(found) : nullptr;
}

DvGuiLbItem* DvGuiListBox::insertAt(int pos, const char* text, bool selectable, bool bitmap) {
  const QString shown = DvGuiFont2String(text, textFont());
  auto* made = new DvGuiLbItem(shown, bitmap ? picture_of(shown) : QPixmap(), bitmap, this);
  made->setSelectable(selectable);
  insertItem(pos >= 1 && pos <= count() ? pos - 1 : count(), made);
  if (isVisible()) doItemsLayout();
  return made;
}

void DvGuiListBox::highlightRow(int row) {
  const bool many = selectionMode() == QAbstractItemView::MultiSelection;
  setCurrentRow(row, many ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

int DvGuiListBox::topRow() const {
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : (count() > 0 ? verticalScrollBar()->value() : -1);
}

int DvGuiListBox::visibleRows() const {
  const int top = topRow();
  if (top < 0) return 0;
  int rows = 0;
  const QRect shown = viewport()->rect();
  for (int row = top; row < count() && visualItemRect(item(row)).intersects(shown); ++row) ++rows;
  return rows;
}

void DvGuiListBox::keyPressEvent(QKeyEvent* event) {
  const int row = first_letter_row(model(), event->text());
  DV_TRACE(kTraceKeys, "%s %s/%d keyPressEvent() event=%s item=%d\n", vgs_timestr(), __FILE__, __LINE__,
           event->text().toLatin1().constData(), row);
  if (row < 0) return QListWidget::keyPressEvent(event);
  highlightRow(row);
  event->accept();
}

bool DvGuiListBox::colourDependsOnFocus() const { return colours_[0] || colours_[1] || colours_[4] || colours_[5]; }

// The items on view, one above and one below.
void DvGuiListBox::repaintVisible() {
  if (!colourDependsOnFocus()) return;
  const int top = topRow();
  if (top < 0) return;
  for (int row = std::max(0, top - 1); row <= std::min(count() - 1, top + visibleRows()); ++row) {
    viewport()->update(visualItemRect(item(row)));
  }
}

void DvGuiListBox::focusInEvent(QFocusEvent* event) {
  DV_TRACE(kTraceList, "%s %s/%d focusInEvent(), item=%d\n", vgs_timestr(), __FILE__, __LINE__, currentRow());
  QListWidget::focusInEvent(event);
  focus_ = 1;
  repaintVisible();
  if (focus_moved(event)) run_blocked(focusCallback_, control(), 1);
}

void DvGuiListBox::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  focus_ = 0;
  repaintVisible();
  if (focus_moved(event)) run_blocked(focusCallback_, control(), 0);
}

void DvGuiListBox::slotSelItem(int row) {
  DV_TRACE(kTraceList, "%s %s/%d slotSelItem() callback=%p self=%p item=%d\n", vgs_timestr(), __FILE__, __LINE__,
           reinterpret_cast<void*>(selectCallback_), static_cast<void*>(control()), row);
  if (row >= 0) run_blocked(selectCallback_, control(), row + 1);
}

}  // namespace dv
