// The text cursor: the box, the underscore, the I-beam and the pictures of the usual mouse pointers, and its blinking.
#include "gui/layer/screen/text_cursor.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "gui/layer/flat/callbacks.h"

namespace dv {
namespace {

constexpr int kShownMs = 800;
constexpr int kHiddenMs = 400;
constexpr int kUnderscoreRows = 3;
constexpr int kSerif = 2;  // half the width of the I-beam's serifs

// Every pixel becomes the colour or the inverse of what is under it.
constexpr QPainter::CompositionMode kOrNot = QPainter::RasterOp_SourceOrNotDestination;

QRect cell_of(QPoint at, const QFontMetrics& metrics, bool cellBelow) {
  const int w = metrics.maxWidth(), h = metrics.height();
  return cellBelow ? QRect(at.x(), at.y(), w, h) : QRect(at.x(), at.y() - h, w, h);
}

class BoxTextCursorStyle : public DvGuiScreen::TextCursorStyle {
 public:
  using TextCursorStyle::TextCursorStyle;
  QRect rect(QPoint at, const QFontMetrics& metrics) const override { return cell_of(at, metrics, cellBelow()); }
  void paint(QPainter* p, QPoint at, const QFontMetrics& metrics, const QColor& colour) const override {
    p->save();
    p->setCompositionMode(kOrNot);
    p->fillRect(rect(at, metrics), colour);
    p->restore();
  }
};

class UnderscoreTextCursorStyle : public BoxTextCursorStyle {
 public:
  using BoxTextCursorStyle::BoxTextCursorStyle;
  QRect rect(QPoint at, const QFontMetrics& metrics) const override {
    const int top = cellBelow() ? at.y() + metrics.height() - kUnderscoreRows : at.y() - kUnderscoreRows;
    return QRect(at.x(), top, metrics.maxWidth(), kUnderscoreRows);
  }
};

class IbeamTextCursorStyle : public DvGuiScreen::TextCursorStyle {
 public:
  using TextCursorStyle::TextCursorStyle;
  QRect rect(QPoint at, const QFontMetrics& metrics) const override {
    const int h = metrics.height();
    return cellBelow() ? QRect(QPoint(at.x() - kSerif, at.y()), QPoint(at.x() + kSerif, at.y() + h))
                       : QRect(QPoint(at.x() - kSerif, at.y() - h), QPoint(at.x() + kSerif, at.y()));
  }
  void paint(QPainter* p, QPoint at, const QFontMetrics& metrics, const QColor& colour) const override {
    const int far_end = cellBelow() ? at.y() + metrics.height() : at.y() - metrics.height();
    p->save();
    p->setCompositionMode(kOrNot);
    p->setPen(QPen(colour, 0));
    p->drawLine(at.x(), at.y(), at.x(), far_end);
    p->drawLine(at.x() - kSerif, far_end, at.x() + kSerif, far_end);
    p->drawLine(at.x() - kSerif, at.y(), at.x() + kSerif, at.y());
    p->restore();
  }
};

// The pictures are drawn once, black with a white outline, on a transparent ground.
using Drawer = void (*)(QPainter&, int size);

void outline_path(QPainter& p, const QPainterPath& path) {
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::black);
  p.drawPath(path);
}

void polygon(QPainter& p, std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  outline_path(p, path);
}

void arrow(QPainter& p, int) { polygon(p, {{0, 0}, {0, 12}, {3, 9}, {6, 15}, {8, 14}, {5, 8}, {9, 8}}); }
void vertical_arrows(QPainter& p, int) {
  polygon(p, {{7.5, 0}, {12, 5}, {9, 5}, {9, 10}, {12, 10}, {7.5, 15}, {3, 10}, {6, 10}, {6, 5}, {3, 5}});
}
void horizontal_arrows(QPainter& p, int) {
  polygon(p, {{0, 7.5}, {5, 3}, {5, 6}, {10, 6}, {10, 3}, {15, 7.5}, {10, 12}, {10, 9}, {5, 9}, {5, 12}});
}
void diagonal_down(QPainter& p, int) {
  polygon(p, {{1, 1}, {7, 1}, {5, 3}, {12, 10}, {14, 8}, {14, 14}, {8, 14}, {10, 12}, {3, 5}, {1, 7}});
}
void diagonal_up(QPainter& p, int) {
  polygon(p, {{14, 1}, {14, 7}, {12, 5}, {5, 12}, {7, 14}, {1, 14}, {1, 8}, {3, 10}, {10, 3}, {8, 1}});
}
void hand(QPainter& p, int) {
  QPainterPath path;
  path.addRoundedRect(QRectF(9, 2, 4, 16), 2, 2);    // the pointing finger
  path.addRoundedRect(QRectF(6, 14, 18, 14), 4, 4);  // the palm with the folded fingers
  outline_path(p, path.simplified());
}
void cross(QPainter& p, int) {
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(7, 0, 7, 15);
  p.drawLine(0, 7, 15, 7);
}
void hourglass(QPainter& p, int) {
  polygon(p, {{2, 1}, {13, 1}, {13, 3}, {9, 7.5}, {13, 12}, {13, 14}, {2, 14}, {2, 12}, {6, 7.5}, {2, 3}});
  p.fillRect(QRectF(5, 11, 6, 2), Qt::gray);
}
void up_arrow(QPainter& p, int) { polygon(p, {{7.5, 0}, {14, 7}, {10, 7}, {10, 15}, {5, 15}, {5, 7}, {1, 7}}); }
void four_arrows(QPainter& p, int) {
  polygon(p, {{7.5, 0},  {10, 3},    {8.5, 3},  {8.5, 6.5}, {12, 6.5}, {12, 5},    {15, 7.5}, {12, 10},
              {12, 8.5}, {8.5, 8.5}, {8.5, 12}, {10, 12},   {7.5, 15}, {5, 12},    {6.5, 12}, {6.5, 8.5},
              {3, 8.5},  {3, 10},    {0, 7.5},  {3, 5},     {3, 6.5},  {6.5, 6.5}, {6.5, 3},  {5, 3}});
}
void split_horizontal(QPainter& p, int) {
  p.fillRect(QRectF(13, 4, 2, 24), Qt::black);
  p.fillRect(QRectF(17, 4, 2, 24), Qt::black);
  polygon(p, {{2, 16}, {8, 10}, {8, 14}, {24, 14}, {24, 10}, {30, 16}, {24, 22}, {24, 18}, {8, 18}, {8, 22}});
}
void split_vertical(QPainter& p, int) {
  p.fillRect(QRectF(4, 13, 24, 2), Qt::black);
  p.fillRect(QRectF(4, 17, 24, 2), Qt::black);
  polygon(p, {{16, 2}, {22, 8}, {18, 8}, {18, 24}, {22, 24}, {16, 30}, {10, 24}, {14, 24}, {14, 8}, {10, 8}});
}
void forbidden(QPainter& p, int) {
  p.setPen(QPen(Qt::black, 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(2, 2, 16, 16));
  p.drawLine(QPointF(5, 5), QPointF(15, 15));
}

struct PictureStyle {
  int type;
  int size;
  QPoint hot_spot;
  Drawer draw;
};
const PictureStyle kPictures[] = {
    {-1, 16, {0, 0}, arrow},         {-2, 16, {7, 7}, vertical_arrows},     {-3, 16, {7, 7}, horizontal_arrows},
    {-4, 16, {7, 7}, diagonal_down}, {-5, 16, {7, 7}, diagonal_up},         {-6, 32, {0, 0}, hand},
    {-8, 16, {7, 7}, cross},         {-9, 16, {7, 7}, hourglass},           {-12, 16, {7, 0}, up_arrow},
    {-13, 16, {7, 7}, four_arrows},  {-14, 32, {15, 15}, split_horizontal}, {-15, 32, {15, 15}, split_vertical},
    {-16, 20, {10, 10}, forbidden},
};

const PictureStyle* picture_of(int type) {
  const auto* found = std::find_if(std::begin(kPictures), std::end(kPictures),
                                   [type](const PictureStyle& style) { return style.type == type; });
  return found == std::end(kPictures) ? nullptr : found;
}

class PixmapTextCursorStyle : public DvGuiScreen::TextCursorStyle {
 public:
  PixmapTextCursorStyle(const PictureStyle& picture, bool cellBelow)
      : TextCursorStyle(picture.type, cellBelow),
        image_(picture.size, picture.size, QImage::Format_ARGB32_Premultiplied),
        hot_spot_(picture.hot_spot) {
    image_.fill(Qt::transparent);
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);
    picture.draw(p, picture.size);
  }

  QRect rect(QPoint at, const QFontMetrics& metrics) const override {
    const QPoint corner = cellBelow()
                              ? QPoint(at.x() + metrics.maxWidth() / 2, at.y() + metrics.height() / 2) - hot_spot_
                              : at - hot_spot_;
    return QRect(corner, image_.size());
  }
  void paint(QPainter* p, QPoint at, const QFontMetrics& metrics, const QColor&) const override {
    p->drawImage(rect(at, metrics).topLeft(), image_);
  }

 private:
  QImage image_;
  QPoint hot_spot_;
};

bool same_style(const DvGuiScreen::TextCursorStyle& style, int type, bool cellBelow) {
  return style.type() == type && style.cellBelow() == cellBelow;
}

}  // namespace

bool DvGuiScreen::TextCursorStyle::names_style(int type) {
  return type == kCursorIbeamToo || type == kCursorIbeam || type == kCursorBox || type == kCursorUnderscore ||
         type == kCursorNone || picture_of(type) != nullptr;
}

std::unique_ptr<DvGuiScreen::TextCursorStyle> DvGuiScreen::TextCursorStyle::make(int type, bool cellBelow) {
  switch (type) {
    case kCursorIbeamToo:
    case kCursorIbeam: return std::make_unique<IbeamTextCursorStyle>(kCursorIbeam, cellBelow);
    case kCursorBox: return std::make_unique<BoxTextCursorStyle>(kCursorBox, cellBelow);
    case kCursorUnderscore: return std::make_unique<UnderscoreTextCursorStyle>(kCursorUnderscore, cellBelow);
    default: break;
  }
  const PictureStyle* picture = picture_of(type);
  return picture ? std::make_unique<PixmapTextCursorStyle>(*picture, cellBelow) : nullptr;
}

QRect DvGuiScreen::cursorRect() const {
  return cursorStyle_ ? cursorStyle_->rect(cursorPos_, QFontMetrics(cursorFont_)) : QRect();
}

bool DvGuiScreen::setTextCursor(bool blink, int x, int y, int type, bool cellBelow) {
  const QFont* application = _bb_gappwindow_appQFont();
  cursorFont_ = application ? *application : font();
  bool wanted = !cursorStyle_;
  if (cursorStyle_) {
    updateContents(cursorRect());
    wanted = !same_style(*cursorStyle_, type, cellBelow) || type == kCursorIbeamToo;
  }
  if (wanted && TextCursorStyle::names_style(type)) {
    cursorStyle_ = TextCursorStyle::make(type, cellBelow);
    if (!cursorStyle_) blinkTimer_->stop();
  }
  if (!cursorStyle_) return true;
  if (blink) {
    blinkTimer_->start(kShownMs);
  } else {
    blinkTimer_->stop();
  }
  cursorPos_ = QPoint(x, y);
  cursorShown_ = true;
  updateContents(cursorRect());
  return true;
}

void DvGuiScreen::cursorBlinkTimerSlot() {
  if (!cursorStyle_) return;
  blinkTimer_->start(cursorShown_ ? kHiddenMs : kShownMs);
  cursorShown_ = !cursorShown_;
  const QRect visible(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                      viewport()->height());
  if (const QRect r = cursorRect(); r.intersects(visible)) updateContents(r);
}

}  // namespace dv
