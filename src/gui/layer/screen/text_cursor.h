// The shapes of the text cursor, which a screen draws over its image and never into it.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>

#include "gui/layer/screen/screen.h"

class QPainter;

namespace dv {

// The style numbers of setTextCursor.
enum CursorType : int {
  kCursorIbeam = -11,
  kCursorIbeamToo = 0,
  kCursorBox = -22,
  kCursorUnderscore = -21,
  kCursorNone = -17,
};

// The cell is the font's widest character wide and its height high. With cellBelow the position is the cell's top
// left corner; otherwise the point just below its bottom left corner.
class DvGuiScreen::TextCursorStyle {
 public:
  TextCursorStyle(int type, bool cellBelow) : type_(type), cellBelow_(cellBelow) {}
  virtual ~TextCursorStyle() = default;

  virtual QRect rect(QPoint position, const QFontMetrics& metrics) const = 0;
  virtual void paint(QPainter* painter, QPoint position, const QFontMetrics& metrics, const QColor& colour) const = 0;

  int type() const { return type_; }
  bool cellBelow() const { return cellBelow_; }

  // A new style for the number, or null for a number that names none (-17 included).
  static std::unique_ptr<TextCursorStyle> make(int type, bool cellBelow);
  static bool names_style(int type);

 private:
  int type_;
  bool cellBelow_;
};

}  // namespace dv
