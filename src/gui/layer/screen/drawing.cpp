// Drawing on a screen: text, figures, panels, pictures, and clearing and scrolling rectangles. Each operation paints
// into the image, growing it when the drawing reaches beyond it, and asks for a repaint of what it changed.
#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/runtime.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/screen/screen_links.h"

namespace dv {
namespace {

constexpr TraceBits kTraceDrawing = mask1(0x400);
constexpr TraceBits kTraceEnds = mask1(0x400) | mask2(0x10);
constexpr TraceBits kTraceDeleting = mask1(0x200);
constexpr int kWidestLayout = 32099;
constexpr int kMostRoundness = 99;
constexpr int kSixteenths = 16;
constexpr int kFrameWidth = 2;
constexpr int kFrameMargin = 4;
constexpr int kScrolledWidgetRise = 10;  // pixels that a widget below a scrolled clearing moves up

enum Frame : int { kNoFrame = 0, kPlainFrame = 1, kSunkenFrame = 2, kRaisedFrame = 3 };

bool fix_html = false;

const char* text_or_empty(const char* text) { return text ? text : ""; }

// A name counts as a colour only when it begins with "#".
bool names_colour(const char* name) { return name && name[0] == '#'; }

int counted_width(int lineWidth) { return lineWidth <= 0 ? 1 : lineWidth; }

// The pen and fill of the figures: black unless named, unfilled unless a fill is named.
void set_pen_and_fill(QPainter& p, int lineWidth, const char* penName, const char* fillName) {
  const QColor pen = names_colour(penName) ? QColor(QString::fromLatin1(penName)) : QColor(Qt::black);
  p.setPen(QPen(pen, counted_width(lineWidth) - 1, Qt::SolidLine));
  if (names_colour(fillName)) {
    const QColor fill(QString::fromLatin1(fillName));
    p.setBackground(fill);
    p.setBrush(QBrush(fill));
  } else {
    p.setBrush(Qt::NoBrush);
  }
}

// The rectangle between two corners, whichever comes first.
QRect corners(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

// The box of a figure, widened by the line width. The toolkit's outlines are a pixel larger than the box they are
// given, so the box given is a pixel smaller.
QRect figure_box(int x1, int y1, int x2, int y2, int lineWidth) {
  const QRect box = corners(x1, y1, x2, y2);
  const int grown = counted_width(lineWidth) - 2;
  return QRect(box.topLeft(), QSize(std::max(box.width() + grown, 1), std::max(box.height() + grown, 1)));
}

// What a figure changes: its box and the line width all round.
QRect touched_by(const QRect& box, int lineWidth) {
  const int lw = counted_width(lineWidth);
  return box.adjusted(-lw, -lw, lw, lw)
      .intersected(QRect(0, 0, DvGuiScreen::kLargestImage, DvGuiScreen::kLargestImage));
}

bool is_rich(const QString& converted, std::string_view bytes, QString& rich) {
  rich = converted;
  if (converted.trimmed().startsWith("<qt>", Qt::CaseInsensitive)) return true;
  if (!fix_html || bytes.find('<') == bytes.npos || bytes.find('>') == bytes.npos) return false;
  rich = "<QT>" + converted + "</QT>";
  return true;
}

QPalette button_palette(const QWidget* widget, const QColor& background) {
  return QPalette(widget->palette().color(QPalette::Active, QPalette::Button), background);
}

// The size of a picture shown in (w, h) with scaling: the largest that keeps its proportions.
QSize scaled_size(int w, int h, QSize picture) {
  const int W = std::max(picture.width(), 1), H = std::max(picture.height(), 1);
  if (w <= 0 && h <= 0) return {W, H};
  if (h <= 0) return {w, w * H / W};
  if (w <= 0) return {h * W / H, h};
  const int wf = h * W / H, hf = w * H / W;
  if (w >= wf && h < hf) return {wf, h};
  if (w < wf && h >= hf) return {w, hf};
  return static_cast<long>(wf) * h > static_cast<long>(w) * hf ? QSize(wf, h) : QSize(w, hf);
}

QSize unscaled_size(int w, int h, QSize picture, int frame) {
  const int border = frame != kNoFrame ? kFrameWidth : 0;
  if (w <= 0 && h <= 0) return picture;
  if (w <= 0) return {picture.width(), std::min(h, picture.height() + border)};
  if (h <= 0) return {std::min(w, picture.width() + border), picture.height()};
  return {std::min(w, picture.width() + border), std::min(h, picture.height() + border)};
}

}  // namespace

void DvGuiScreen::setFixHtml(bool on) { fix_html = on; }

void DvGuiScreen::fillImage(const QRect& r, const QColor& c) {
  const QRect inside = r & QRect(QPoint(0, 0), imageSize_);
  if (inside.isEmpty()) return;
  QPainter p(&image_);
  p.fillRect(inside, c);
}

void DvGuiScreen::resizeImage(int w, int h) {
  w = std::clamp(w, 1, kLargestImage);
  h = std::clamp(h, 1, kLargestImage);
  const QSize old = imageSize_;
  if (old == QSize(w, h)) return;
  DV_TRACE(kTraceDrawing, "DvGuiScreen::resizeImage(w=%d,h=%d) old-w=%d old-h=%d wider=%d taller=%d\n", w, h,
           old.width(), old.height(), w > old.width(), h > old.height());
  const QSize kept = keptSize_.expandedTo(old).boundedTo(image_.size());
  if (w > image_.width() || h > image_.height()) {
    // The allocation grows geometrically, so that a screen drawn on line by line is not copied each time.
    const QSize room(std::min(std::max(w, 2 * image_.width()), kLargestImage),
                     std::min(std::max(h, 2 * image_.height()), kLargestImage));
    QImage grown(room, QImage::Format_RGB32);
    grown.fill(backColor_);
    QPainter(&grown).drawImage(QPoint(0, 0), image_, QRect(QPoint(0, 0), kept));
    image_ = std::move(grown);
  }
  imageSize_ = QSize(w, h);
  keptSize_ = kept.expandedTo(imageSize_);
  // Only what the image never held is new.
  QPainter p(&image_);
  if (w > kept.width()) p.fillRect(kept.width(), 0, w - kept.width(), h, backColor_);
  if (h > kept.height()) p.fillRect(0, kept.height(), std::min(w, kept.width()), h - kept.height(), backColor_);
}

bool DvGuiScreen::ensureImageSize(int w, int h) {
  if (w > imageWidth() || h > imageHeight()) resizeImage(std::max(imageWidth(), w), std::max(imageHeight(), h));
  return imageWidth() >= w && imageHeight() >= h;
}

void DvGuiScreen::setImageSize(int w, int h) {
  resizeImage(w, h);
  adjustContentsSize();
  updateContents(0, 0, imageWidth(), imageHeight());
}

int DvGuiScreen::drawText(int x, int y, const char* text, const QFont* font, const QColor* fore, const QColor* back) {
  const QFont used = font ? *font : screen_links::application_font();
  const std::string_view bytes = text_or_empty(text);
  const QString converted = screen_links::to_text(bytes, &used);
  const QColor background = back ? *back : backColor_;
  const QColor foreground = fore ? *fore : foreColor_;
  QString rich;
  int w = 0, h = 0;
  if (is_rich(converted, bytes, rich)) {
    QTextDocument document;
    document.setDefaultFont(used);
    document.setDocumentMargin(0);
    document.setDefaultStyleSheet(QString("body { color: %1; }").arg(foreground.name()));
    document.setHtml(rich);
    document.setTextWidth(kWidestLayout);
    const int used_width = static_cast<int>(std::ceil(document.idealWidth()));
    const int blank = QFontMetrics(used).horizontalAdvance(' ');
    document.setTextWidth(used_width < blank ? used_width : used_width - blank);
    w = static_cast<int>(std::ceil(document.textWidth()));
    h = static_cast<int>(std::ceil(document.size().height()));
    ensureImageSize(x + w, y + h);
    QPainter p(&image_);
    p.fillRect(x, y, w, h, background);
    p.translate(x, y);
    document.drawContents(&p, QRectF(0, 0, w, h));
  } else {
    const QFontMetrics metrics(used);
    w = metrics.horizontalAdvance(converted);
    h = metrics.height();
    DV_TRACE(kTraceDrawing,
             "DvGuiScreen::drawText(%d,%d,%s,...) font:family=%s font:pixel=%d font:ascent=%d font:lineSpacing=%d "
             "font:height=%d font:leading=%d %s\n",
             x, y, bytes.data(), used.family().toLocal8Bit().constData(), used.pixelSize(), metrics.ascent(),
             metrics.lineSpacing(), metrics.height(), metrics.leading(), vgsCallstack());
    ensureImageSize(x + w, y + h);
    QPainter p(&image_);
    p.fillRect(x, y, w, h, background);
    p.setPen(QPen(foreground, 0));
    p.setFont(used);
    p.drawText(x, y + metrics.ascent(), converted);
  }
  afterDrawing(QRect(x, y, w, h));
  lastTextRect_ = QRect(x, y, w, h);
  return w;
}

void DvGuiScreen::drawLine(int x1, int y1, int x2, int y2, int lineWidth, const QColor* colour) {
  const QRect box = corners(x1, y1, x2, y2);
  ensureImageSize(box.right() + 1, box.bottom() + 1);
  DV_TRACE(kTraceDrawing, "DvGuiScreen::drawLine(%d,%d, %d,%d, %d, %p,%p) %s\n", x1, y1, x2, y2, lineWidth,
           static_cast<const void*>(colour), nullptr, vgsCallstack());
  QPainter p(&image_);
  p.setClipRect(QRect(QPoint(0, 0), imageSize_));
  p.setPen(QPen(colour ? *colour : foreColor_, counted_width(lineWidth) - 1, Qt::SolidLine));
  p.drawLine(x1, y1, x2, y2);
  afterDrawing(touched_by(box, lineWidth));
}

void DvGuiScreen::drawEllipse(int x1, int y1, int x2, int y2, int lineWidth, const char* penName, const char* fillName,
                              int* endX, int* endY) {
  const QRect box = figure_box(x1, y1, x2, y2, lineWidth);
  ensureImageSize(box.right() + counted_width(lineWidth), box.bottom() + counted_width(lineWidth));
  DV_TRACE(kTraceDrawing, "DvGuiScreen::drawEllipse(%d,%d, %d,%d, %d, %s,%s) %s\n", x1, y1, x2, y2, lineWidth,
           text_or_empty(penName), text_or_empty(fillName), vgsCallstack());
  QPainter p(&image_);
  p.setClipRect(QRect(QPoint(0, 0), imageSize_));
  set_pen_and_fill(p, lineWidth, penName, fillName);
  QPainterPath outline;
  outline.addEllipse(box);
  if (const QPolygon points = outline.toFillPolygon().toPolygon(); !points.isEmpty()) {
    if (endX) *endX = points.last().x();
    if (endY) *endY = points.last().y();
    DV_TRACE(kTraceEnds, "DvGuiScreen::drawEllipse(%d,%d, %d,%d, %d, %s,%s) end x=%d y=%d %s\n", x1, y1, x2, y2,
             lineWidth, text_or_empty(penName), text_or_empty(fillName), points.last().x(), points.last().y(),
             vgsCallstack());
  }
  p.drawEllipse(box);
  afterDrawing(touched_by(box, lineWidth));
}

void DvGuiScreen::drawArcPie(int x1, int y1, int x2, int y2, double startDegrees, double spanDegrees, int lineWidth,
                             const char* penName, const char* fillName, bool pie, int* endX, int* endY) {
  const QRect box = figure_box(x1, y1, x2, y2, lineWidth);
  const int start = static_cast<int>(startDegrees * kSixteenths), span = static_cast<int>(spanDegrees * kSixteenths);
  ensureImageSize(box.right() + counted_width(lineWidth), box.bottom() + counted_width(lineWidth));
  DV_TRACE(kTraceDrawing, "DvGuiScreen::drawArcPie(%d,%d, %d,%d, deg=%.2f,%.2f line=%d, %s,%s) %s\n", x1, y1, x2, y2,
           startDegrees, spanDegrees, lineWidth, text_or_empty(penName), text_or_empty(fillName), vgsCallstack());
  QPainter p(&image_);
  p.setClipRect(QRect(QPoint(0, 0), imageSize_));
  set_pen_and_fill(p, lineWidth, penName, fillName);
  QPainterPath outline;
  outline.arcMoveTo(box, startDegrees);
  outline.arcTo(box, startDegrees, spanDegrees);
  const QPointF end = outline.currentPosition();
  if (endX) *endX = static_cast<int>(std::lround(end.x()));
  if (endY) *endY = static_cast<int>(std::lround(end.y()));
  DV_TRACE(kTraceEnds, "DvGuiScreen::drawArcPie(%d,%d, %d,%d, %d, %s,%s) end x=%d y=%d %s\n", x1, y1, x2, y2, lineWidth,
           text_or_empty(penName), text_or_empty(fillName), static_cast<int>(end.x()), static_cast<int>(end.y()),
           vgsCallstack());
  if (pie) {
    p.drawPie(box, start, span);
  } else {
    p.drawArc(box, start, span);
  }
  afterDrawing(touched_by(box, lineWidth));
}

void DvGuiScreen::drawPolygon(int count, const int* coordinates, bool open, int lineWidth, const char* penName,
                              const char* fillName) {
  if (!coordinates || count < 2) return;
  QPolygon points;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i + 1 < count; i += 2) {
    points << QPoint(coordinates[i], coordinates[i + 1]);
    minX = std::min(minX, coordinates[i]);
    maxX = std::max(maxX, coordinates[i]);
    minY = std::min(minY, coordinates[i + 1]);
    maxY = std::max(maxY, coordinates[i + 1]);
  }
  const int lw = counted_width(lineWidth);
  ensureImageSize(maxX + lw, maxY + lw);
  QPainter p(&image_);
  p.setClipRect(QRect(QPoint(0, 0), imageSize_));
  set_pen_and_fill(p, lineWidth, penName, fillName);
  if (open) {
    p.drawPolyline(points);
  } else {
    p.drawPolygon(points, Qt::OddEvenFill);
  }
  afterDrawing(QRect(QPoint(std::max(0, minX - lw), std::max(0, minY - lw)), QPoint(maxX + lw, maxY + lw)));
}

void DvGuiScreen::drawRectangle(int x1, int y1, int x2, int y2, int roundness, int lineWidth, const char* penName,
                                const char* fillName) {
  const QRect box = figure_box(x1, y1, x2, y2, lineWidth);
  ensureImageSize(box.right() + counted_width(lineWidth), box.bottom() + counted_width(lineWidth));
  DV_TRACE(kTraceDrawing, "DvGuiScreen::drawRectangle(%d,%d, %d,%d, %d, %d, %s,%s) %s\n", x1, y1, x2, y2, roundness,
           lineWidth, text_or_empty(penName), text_or_empty(fillName), vgsCallstack());
  QPainter p(&image_);
  p.setClipRect(QRect(QPoint(0, 0), imageSize_));
  set_pen_and_fill(p, lineWidth, penName, fillName);
  if (roundness > 0) {
    const int r = std::min(roundness, kMostRoundness), w = box.width(), h = box.height();
    const int rx = h < w ? r * h / w : r, ry = w < h ? r * w / h : r;
    p.drawRoundedRect(box, rx, ry, Qt::RelativeSize);
  } else {
    p.drawRect(box);
  }
  afterDrawing(touched_by(box, lineWidth));
}

void DvGuiScreen::drawPanel(int x, int y, int w, int h, bool sunken, int lineWidth, bool fill, const QColor* colour) {
  ensureImageSize(x + w, y + h);
  const QColor background = colour ? *colour : backColor_;
  QPainter p(&image_);
  if (fill) p.fillRect(x, y, w, h, background);
  QStyleOptionFrame option;
  option.initFrom(this);
  option.rect = QRect(x, y, w, h);
  option.palette = button_palette(this, background);
  option.lineWidth = lineWidth;
  option.midLineWidth = 0;
  option.frameShape = QFrame::Panel;
  option.state = QStyle::State_Enabled | (sunken ? QStyle::State_Sunken : QStyle::State_Raised);
  style()->drawPrimitive(QStyle::PE_Frame, &option, &p, this);
  afterDrawing(QRect(x, y, w, h));
}

void DvGuiScreen::drawRect(int x, int y, int w, int h, int lineWidth, bool fill, const QColor* colour) {
  ensureImageSize(x + w, y + h);
  QPainter p(&image_);
  const int lw = counted_width(lineWidth);
  if (fill) p.fillRect(x, y, w, h, colour ? *colour : backColor_);
  for (const QRect& edge :
       {QRect(x, y, w, lw), QRect(x, y + h - lw, w, lw), QRect(x, y, lw, h), QRect(x + w - lw, y, lw, h)}) {
    p.fillRect(edge, foreColor_);
  }
  afterDrawing(QRect(x, y, w, h));
}

void DvGuiScreen::drawImage(int x, int y, const QImage& image, int sx, int sy, int sw, int sh) {
  ensureImageSize(x + sw, y + sh);
  QPainter p(&image_);
  p.setClipRect(QRect(QPoint(0, 0), imageSize_));
  p.drawImage(QPoint(x, y), image, QRect(sx, sy, sw, sh));
  afterDrawing(QRect(x, y, std::max(sw, 1), std::max(sh, 1)));
}

void DvGuiScreen::showImage(int x, int y, int w, int h, const QImage& image, bool scale, int frame) {
  const QSize size = scale ? scaled_size(w, h, image.size()) : unscaled_size(w, h, image.size(), frame);
  const QSize inner = frame != kNoFrame ? size - QSize(kFrameMargin, kFrameMargin) : size;
  const QImage shown = scale ? image.scaled(inner, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image;
  if (frame == kNoFrame) return drawImage(x, y, shown, 0, 0, inner.width(), inner.height());
  if (frame < kNoFrame || frame > kRaisedFrame) return;
  drawImage(x + kFrameWidth, y + kFrameWidth, shown, 0, 0, inner.width(), inner.height());
  if (frame == kPlainFrame) {
    drawRect(x, y, size.width(), size.height(), kFrameWidth, false, nullptr);
  } else {
    drawPanel(x, y, size.width(), size.height(), frame == kSunkenFrame, kFrameWidth, false, nullptr);
  }
}

bool DvGuiScreen::showImageFile(int x, int y, int w, int h, const char* fileName, const char* format, bool scale,
                                int frame) {
  const QFont font = this->font();
  QImage image;
  if (!fileName || !image.load(screen_links::to_text(fileName, &font), format)) return false;
  showImage(x, y, w, h, image, scale, frame);
  return true;
}

bool DvGuiScreen::showImageStream(int x, int y, int w, int h, const unsigned char* bytes, unsigned length,
                                  const char* format, bool scale, int frame) {
  QImage image;
  if (!bytes || !image.loadFromData(bytes, static_cast<int>(length), format)) return false;
  showImage(x, y, w, h, image, scale, frame);
  return true;
}

void DvGuiScreen::clearRegion(int x1, int y1, int x2, int y2, bool containsMode, bool scroll, bool deleteWidgets) {
  const QRect area(QPoint(x1, y1), QPoint(x2, y2));
  if (scroll) {
    // The band below the rectangle moves up into it, and the freed rows at the bottom are cleared.
    const int h = area.height();
    const QImage band = copyImageRect(area.x(), area.bottom(), area.width(), h);
    putImage(area.x(), area.y(), area.width(), h, band);
    fillImage(QRect(area.x(), area.bottom(), area.width(), imageHeight() - area.bottom()), backColor_);
    updateContents(area.x(), area.y(), area.width(), imageHeight() - area.y());
  } else {
    fillImage(area, backColor_);
    updateContents(area);
  }
  if (area.contains(QRect(QPoint(0, 0), imageSize_))) {
    keptSize_ = imageSize_;
    QPalette palette = canvas_->palette();
    palette.setColor(QPalette::Window, backColor_);
    canvas_->setPalette(palette);
  }
  // Deleting changes the list, so it walks a copy.
  for (QWidget* widget : registeredWidgets()) {
    const QRect r = widgetRect(widget);
    if (!(containsMode ? area.contains(r) : area.intersects(r))) {
      if (scroll && r.top() > area.top()) widget->move(r.x(), r.y() - kScrolledWidgetRise);
      continue;
    }
    if (deleteWidgets && screen_links::deletes_on_clear(widget)) {
      DV_TRACE(kTraceDeleting, "-> DvGuiScreen::clearRegion() deleting=%p %s\n", static_cast<void*>(widget),
               vgsCallstack());
      releaseWidget(widget);
      widget->hide();
      widget->deleteLater();
    } else {
      widget->hide();
    }
  }
  adjustContentsSize();
}

void DvGuiScreen::clearArea(int x, int y, int w, int h, bool containsMode, bool scroll, bool deleteWidgets) {
  clearRegion(x, y, x + w - 1, y + h - 1, containsMode, scroll, deleteWidgets);
}

void DvGuiScreen::scrollMove(int x, int y, int w, int h, int dx, int dy) {
  const int aw = std::min(std::abs(w), imageWidth() - x), ah = std::min(std::abs(h), imageHeight() - y);
  dx = std::clamp(dx, -aw, aw);
  dy = std::clamp(dy, -ah, ah);
  if (x < 0 || x > imageWidth() || y < 0 || y > imageHeight() || aw <= 0 || ah <= 0 || (dx == 0 && dy == 0)) return;
  const QRect source(x + std::max(dx, 0), y + std::max(dy, 0), aw - std::abs(dx), ah - std::abs(dy));
  if (!source.isEmpty()) {
    const QImage block = image_.copy(source);
    QPainter p(&image_);
    p.drawImage(QPoint(x + std::max(-dx, 0), y + std::max(-dy, 0)), block);
  }
  if (dx > 0) fillImage(QRect(x + aw - dx, y, dx, ah), backColor_);
  if (dx < 0) fillImage(QRect(x, y, -dx, ah), backColor_);
  if (dy > 0) fillImage(QRect(x, y + ah - dy, aw, dy), backColor_);
  if (dy < 0) fillImage(QRect(x, y, aw, -dy), backColor_);
  afterDrawing(QRect(x, y, aw, ah));
}

QImage DvGuiScreen::copyImageRect(int x, int y, int w, int h) const {
  QImage copy(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  copy.fill(canvas_->palette().color(QPalette::Window));
  const QRect wanted(x, y, w, h);
  const QRect inside = wanted & QRect(QPoint(0, 0), imageSize_);
  if (inside.isEmpty()) return copy;
  // A rectangle that begins left of or above the image keeps its offset in the copy.
  QPainter p(&copy);
  p.drawImage(inside.topLeft() - wanted.topLeft(), image_, inside);
  return copy;
}

void DvGuiScreen::putImage(int x, int y, int w, int h, const QImage& image) {
  ensureImageSize(x + w, y + h);
  QPainter p(&image_);
  p.setClipRect(QRect(QPoint(0, 0), imageSize_));
  p.drawImage(QPoint(x, y), image, QRect(0, 0, w, h));
  p.end();
  adjustContentsSize();
  updateContents(x, y, w, h);
}

}  // namespace dv
