// The plain functions for colours, key collection, the INKEY timer, the mouse, the widgets of controls and bitmaps.
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

#include "core/runtime.h"
#include "gui/layer/flat/screen.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/screen/screen_links.h"

namespace dv {

// A picture for a list box, with the name of the file it came from.
class DvGuiBitmap : public QPixmap {
 public:
  DvGuiBitmap(const QPixmap& pixmap, QString file) : QPixmap(pixmap), file_(std::move(file)) {}
  explicit DvGuiBitmap(const QString& file) : QPixmap(file), file_(file) {}
  virtual ~DvGuiBitmap() = default;
  const QString& file() const { return file_; }

 private:
  QString file_;
};

namespace {

constexpr TraceBits kTraceDeleting = mask1(0x200);

// The screen whose INKEY timer runs: a time-out is stopped there, whichever screen is current by then.
QPointer<DvGuiScreen> timing_screen;

}  // namespace

int DVGUITextWidth(QFont* font, const char* text) {
  return dvGuiMainWin ? dvGuiMainWin->textWidth(font, QString::fromLatin1(text ? text : "")) : 0;
}

bool DVGUIStartCollectKeys(int collect_mode, int window_id) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUIStartCollectKeys");
  if (screen) screen->startCollectKeys(collect_mode);
  return screen != nullptr;
}

bool DVGUIStopCollectKeys(int window_id) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUIStopCollectKeys");
  if (screen) screen->stopCollectKeys();
  return screen != nullptr;
}

void DVGUIinkeyStartTimer(int window_id, int milliseconds, int* wait_flag) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUIinkeyStartTimer");
  if (!screen) return;
  if (timing_screen && timing_screen != screen) timing_screen->inkeyTimerExpiredSlot();
  timing_screen = screen;
  screen->inkeyStartTimer(milliseconds, wait_flag);
}

void DVGUIinkeyStopTimer(int, int* wait_flag) {
  if (!wait_flag || !timing_screen) return;
  timing_screen->inkeyTimerExpiredSlot();
  timing_screen = nullptr;
}

int DVGUImouseX(int window_id) {
  const DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUImouseX");
  return screen ? screen->mouseX() : 0;
}

int DVGUImouseY(int window_id) {
  const DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUImouseY");
  return screen ? screen->mouseY() : 0;
}

int DVGUImouseAppX() { return dvGuiMainWin ? dvGuiMainWin->appMouseX() : 0; }
int DVGUImouseAppY() { return dvGuiMainWin ? dvGuiMainWin->appMouseY() : 0; }

int DVGUIMouseTrap(int window_id, int action) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUIMouseTrap");
  if (!screen) return 0;
  const int before = screen->mouseTrap();
  if (action > 0) screen->startMouseTrap();
  if (action == 0) screen->stopMouseTrap();
  return before;
}

int DVGUIMouseTrapApp(int, int action) {
  if (!dvGuiMainWin) return 0;
  const int before = dvGuiMainWin->mouseTrap();
  if (action > 0) dvGuiMainWin->startMouseTrapApp();
  if (action == 0) dvGuiMainWin->stopMouseTrapApp();
  return before;
}

bool DvGuiQWidget_SetNeedKeys(WidgetHandle handle, int flag) {
  return screen_links::set_needs_keys(screen_links::widget_of(handle), flag != 0);
}

bool DvGuiQWidget_NeedKeys(WidgetHandle handle) { return screen_links::needs_keys(screen_links::widget_of(handle)); }

void DvGuiQWidget_Delete(WidgetHandle handle) {
  QWidget* widget = screen_links::widget_of(handle);
  if (!widget) return;
  DV_TRACE(kTraceDeleting, "-> DvGuiQWidget_Delete() deleting=%p %s\n", static_cast<void*>(widget), vgsCallstack());
  widget->hide();
  widget->deleteLater();
}

bool DvGuiQWidget_Show(WidgetHandle handle) {
  QWidget* widget = screen_links::widget_of(handle);
  if (widget) widget->show();
  return widget != nullptr;
}

bool DvGuiQWidget_HasFocus(WidgetHandle handle) {
  const QWidget* widget = screen_links::widget_of(handle);
  return widget && widget->hasFocus();
}

bool DvGuiQWidget_SetFocus(WidgetHandle handle, int flag) {
  QWidget* widget = screen_links::widget_of(handle);
  if (!widget) return false;
  if (flag != 0) {
    widget->setFocus();
  } else {
    widget->clearFocus();
  }
  return true;
}

void DvGuiQWidget_SetToolTip(WidgetHandle handle, const char* text) {
  QWidget* widget = screen_links::widget_of(handle);
  if (!widget) return;
  widget->setToolTip(text && *text ? QString::fromLatin1(text) : QString());
}

long DvGuiQWidget_Handle(WidgetHandle handle) {
  QWidget* widget = screen_links::widget_of(handle);
  return widget ? static_cast<long>(widget->winId()) : 0;
}

void DvGuiQWidget_Move(WidgetHandle handle, int x, int y) {
  if (QWidget* widget = screen_links::widget_of(handle)) widget->move(x, y);
}

int DvGuiQWidget_X(WidgetHandle handle) {
  const QWidget* widget = screen_links::widget_of(handle);
  return widget ? widget->x() : -1;
}

int DvGuiQWidget_Y(WidgetHandle handle) {
  const QWidget* widget = screen_links::widget_of(handle);
  return widget ? widget->y() : -1;
}

DvGuiBitmap* DvGuiBitmap_Load(const char* file_name, int use_cache) {
  const QString name = QString::fromLatin1(file_name ? file_name : "");
  QPixmap cached;
  if (use_cache != 0 && QPixmapCache::find(name, &cached)) return new DvGuiBitmap(cached, name);
  auto* bitmap = new DvGuiBitmap(name);
  if (bitmap->isNull()) {
    delete bitmap;
    return nullptr;
  }
  if (use_cache != 0) QPixmapCache::insert(name, *bitmap);
  return bitmap;
}

void DvGuiBitmap_Delete(DvGuiBitmap* bitmap) { delete bitmap; }

}  // namespace dv
