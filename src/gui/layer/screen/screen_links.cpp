#include "gui/layer/screen/screen_links.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "core/language/code_page.h"
#include "core/settings.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/text/conversion.h"
#include "gui/layer/widgets/handles.h"
#include "gui/layer/widgets/list_box.h"
#include "gui/layer/widgets/widget.h"

namespace dv::screen_links {

QFont application_font() {
  const QFont* font = font_or_application(nullptr);
  return font ? *font : QApplication::font();
}

QString to_text(std::string_view bytes, const QFont* font) { return DvGuiFont2String(bytes, font); }

const QFont* list_font(const QWidget* widget) { return list_text_font(widget); }

std::string to_bytes(const QString& text, const QFont* font) {
  std::string bytes = DvGuiFontStr2Char(text, font);
  if (flags.guiascii) vgsCodePageConvert(bytes, kIsoToPc8);
  return bytes;
}

QWidget* create_widget(int type, QWidget* parent) { return DvGuiWidget::create(static_cast<unsigned>(type), parent); }

void deref_widget(QWidget* widget) {
  if (DvGuiWidget* mixin = dv_widget(widget)) mixin->derefDVobj();
}

QWidget* widget_of(long handle) { return dv::widget_of(handle); }

bool needs_keys(QObject* object) {
  const DvGuiWidget* mixin = dv_widget(object);
  return mixin && mixin->bWidgetNeedKeys;
}

bool set_needs_keys(QWidget* widget, bool on) {
  DvGuiWidget* mixin = dv_widget(widget);
  if (mixin) mixin->bWidgetNeedKeys = on;
  return mixin != nullptr;
}

bool uses_inkey(QObject* object) {
  const DvGuiWidget* mixin = dv_widget(object);
  return !mixin || mixin->bWidgetUseInkey;
}

bool deletes_on_clear(QWidget* widget) {
  const DvGuiWidget* mixin = dv_widget(widget);
  return mixin && mixin->bWidgetDeleteOnClear;
}

bool is_memo_edit(QObject* object) {
  return dv_widget(object) && (qobject_cast<QTextEdit*>(object) || qobject_cast<QPlainTextEdit*>(object));
}

DvGuiScreen* current_screen() { return dvGuiMainWin ? dvGuiMainWin->currentScreen() : nullptr; }

void release_screen(DvGuiScreen* screen) {
  if (dvGuiMainWin) dvGuiMainWin->releaseScreen(screen);
}

int offer_event(QEvent* event, QObject* object) {
  return dvGuiMainWin ? dvGuiMainWin->invokeCallBackFn(event, object, "EventHandler") : 1;
}

}  // namespace dv::screen_links
