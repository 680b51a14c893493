// A screen window: a character-cell window that the xBase program draws on, known by its window id. Everything drawn
// goes into the backing image first, and the canvas inside the scroll area shows the image, so that drawing never
// waits for the window system and saved regions are image copies. Coordinates are pixels of the image, origin top
// left; a rectangle (x1, y1, x2, y2) includes both corners.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace dv {

class DvGuiScreen : public QScrollArea {
  Q_OBJECT

 public:
  class SavedRegion;
  class TextCursorStyle;

  // The scroll-bar modes of the flat functions.
  enum ScrollMode : int { kScrollAuto = 0, kScrollOn = 1, kScrollOff = 2 };
  // The image never grows beyond this in either direction.
  static constexpr int kLargestImage = 32100;

  DvGuiScreen(QWidget* parent, int id, Qt::WindowFlags window_flags = {});
  ~DvGuiScreen() override;

  int winID() const { return iWinID; }
  // The viewport: the parent of the registered widgets, in contents coordinates.
  QWidget* canvas() const { return canvas_; }

  // Widgets on the screen. The list never owns them: they are children of the canvas.
  QWidget* createWidget(int type, int x1, int y1, int x2, int y2, const char* text, bool enabled, QFont* font,
                        const char* tip);
  QWidget* addCreatedWidget(QWidget* widget, int x1, int y1, int x2, int y2, const char* text, bool enabled,
                            QFont* font, const char* tip, bool show, bool clearUnder);
  void releaseWidget(QWidget* widget);
  void derefAllWidgets();
  bool moveWidget(QWidget* widget, int x, int y);
  bool resizeWidget(QWidget* widget, int w, int h);
  bool holdsWidgets() const;
  std::vector<QWidget*> registeredWidgets() const;

  void setHScrollMode(int mode);
  void setVScrollMode(int mode);
  int hScrollMode() const;
  int vScrollMode() const;

  int imageWidth() const { return imageSize_.width(); }
  int imageHeight() const { return imageSize_.height(); }
  void adjustContentsSize();
  QSize contentsSize() const;
  // Repaints at once for ms <= 0, else ms after the last of a burst of requests; answers the native handle.
  WId refreshWidget(int ms);
  WId nativeHandle() const;
  void setBackground(const QColor& c) { backColor_ = c; }
  QColor background() const { return backColor_; }
  QColor foreground() const { return foreColor_; }
  QRect lastTextRect() const { return lastTextRect_; }

  void startMouseTrap();
  void stopMouseTrap();
  bool mouseTrap() const { return mouseTrap_; }

  // Makes the screen closable and closes it; the main window deletes it later.
  void closeScreen();
  bool closable() const { return bClosable_; }

  // Drawing. The names of colours count only when they begin with "#".
  static void setFixHtml(bool on);
  int drawText(int x, int y, const char* text, const QFont* font, const QColor* fore, const QColor* back);
  void drawLine(int x1, int y1, int x2, int y2, int lineWidth, const QColor* colour);
  void drawEllipse(int x1, int y1, int x2, int y2, int lineWidth, const char* penName, const char* fillName, int* endX,
                   int* endY);
  void drawArcPie(int x1, int y1, int x2, int y2, double startDegrees, double spanDegrees, int lineWidth,
                  const char* penName, const char* fillName, bool pie, int* endX, int* endY);
  void drawPolygon(int count, const int* coordinates, bool open, int lineWidth, const char* penName,
                   const char* fillName);
  void drawRectangle(int x1, int y1, int x2, int y2, int roundness, int lineWidth, const char* penName,
                     const char* fillName);
  void drawPanel(int x, int y, int w, int h, bool sunken, int lineWidth, bool fill, const QColor* colour);
  void drawRect(int x, int y, int w, int h, int lineWidth, bool fill, const QColor* colour);
  void drawImage(int x, int y, const QImage& image, int sx, int sy, int sw, int sh);
  void showImage(int x, int y, int w, int h, const QImage& image, bool scale, int frame);
  bool showImageFile(int x, int y, int w, int h, const char* fileName, const char* format, bool scale, int frame);
  bool showImageStream(int x, int y, int w, int h, const unsigned char* bytes, unsigned length, const char* format,
                       bool scale, int frame);
  void clearRegion(int x1, int y1, int x2, int y2, bool containsMode, bool scroll, bool deleteWidgets);
  void clearArea(int x, int y, int w, int h, bool containsMode, bool scroll, bool deleteWidgets);
  void scrollMove(int x, int y, int w, int h, int dx, int dy);
  void resizeImage(int w, int h);
  bool ensureImageSize(int w, int h);
  void setImageSize(int w, int h);
  QImage copyImageRect(int x, int y, int w, int h) const;

  // Saved regions, by region ids unique within the screen.
  int saveRegion(int x, int y, int w, int h, int compress);
  bool restoreRegion(int id);
  bool restoreRegionTo(int id, int x, int y, int w, int h);
  SavedRegion* regionPtr(int id);
  bool removeRegion(int id);
  int savedRegionLinks(int id, int delta);
  // The caller owns the buffer and frees it with free(); null when the rectangle cannot be written.
  char* saveRegionToStream(int x, int y, int w, int h, int format, int quality, int* length);
  // The new region id when save >= 0, else 0; -1 for no bytes or bytes that are no picture.
  int restoreRegionFromStream(int save, int x, int y, int w, int h, const char* bytes, int length);
  // A saved region as a stream with its header, and back to a new region without drawing it; empty or -1 when the
  // region or the picture is missing.
  QByteArray savedRegionStream(int id);
  int adoptRegionStream(const QByteArray& stream);

  // Input. The collect mode is a set of INKEY event-mask bits.
  int _translateKeyEvent(QKeyEvent* event);
  int _translateMouseEvent(QMouseEvent* event);
  void startCollectKeys(int mode, int = 0, int = 0, int = 0, int = 0);
  void stopCollectKeys();
  int collectMode() const { return collectMode_; }
  // Clears the flag when the time is up; the flag is forgotten whenever the timer stops.
  void inkeyStartTimer(int ms, int* waitFlag);
  int mouseX() const { return mouse_x_; }
  int mouseY() const { return mouse_y_; }
  void setMousePos(int x, int y) {
    mouse_x_ = x;
    mouse_y_ = y;
  }

  // The text cursor: always true.
  bool setTextCursor(bool blink, int x, int y, int type, bool cellBelow);
  const TextCursorStyle* cursorStyle() const { return cursorStyle_.get(); }
  QRect cursorRect() const;

  // Paints the part (cx, cy, cw, ch) of the contents: the image, then the cursor.
  void drawContents(QPainter* p, int cx, int cy, int cw, int ch);

 signals:
  void maxSizeHint(QSize size);

 public slots:
  void inkeyTimerExpiredSlot();
  void cursorBlinkTimerSlot();
  void refreshWidgetTimerSlot();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void updateContents(int x, int y, int w, int h);
  void updateContents(const QRect& r) { updateContents(r.x(), r.y(), r.width(), r.height()); }
  void afterDrawing(const QRect& changed);
  void fillImage(const QRect& r, const QColor& c);
  void putImage(int x, int y, int w, int h, const QImage& image);
  QRect widgetRect(const QWidget* widget) const;
  void setMouseTracking(bool on, bool visibleOnly);
  void installFilterOnDescendants(QWidget* widget);
  int takeRegionId();
  // Answers whether the event is eaten; eventFilter passes the others on to the scroll area.
  bool filterEvent(QObject* object, QEvent* event);
  bool filterStructure(QObject* object, QEvent* event, bool& eaten);
  bool filterKey(QKeyEvent* event, bool needKeys);
  bool filterMouse(QObject* object, QMouseEvent* event);
  bool filterWheel(QWheelEvent* event);

  QColor foreColor_;
  QColor backColor_;
  std::unique_ptr<TextCursorStyle> cursorStyle_;
  QPoint cursorPos_{-1, -1};
  QFont cursorFont_;  // taken when the cursor is set, so that painting runs no xBase code
  bool cursorShown_ = true;
  QTimer* blinkTimer_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  QRect lastTextRect_;
  QList<QPointer<QWidget>> widgets_;
  int iWinID;
  QWidget* canvas_ = nullptr;
  // The image may be larger than its logical size: it grows geometrically and only the logical part counts.
  QImage image_;
  QSize imageSize_;
  // What image_ holds of the screen from its corner: a smaller image hides the rest, which shows again when the
  // image grows back over it, until a clearing of the whole image drops it.
  QSize keptSize_;
  std::map<int, std::unique_ptr<SavedRegion>> regions_;
  int lastRegionId_ = 0;
  std::vector<int> freeRegionIds_;
  bool bClosable_ = false;
  int mouse_x_ = 0;
  int mouse_y_ = 0;
  bool mouseTrap_ = false;
  int* inkeyWaitFlag_ = nullptr;
  int collectMode_ = 0;
  QTimer* inkeyTimer_ = nullptr;
  int hScrollMode_ = kScrollAuto;
  int vScrollMode_ = kScrollAuto;

 public:
  // Set by the main window and its MDI area.
  bool mdiChild_ = false;
  bool mdiFill_ = false;
};

}  // namespace dv
