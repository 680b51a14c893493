#include "gui/layer/screen/screen_links.h"

#include <QApplication>
#include <QWidget>

#include "core/language/code_page.h"
#include "core/settings.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/screen/screen_input.h"
#include "gui/layer/text/conversion.h"

namespace dv::screen_links {

QFont application_font() {
  const QFont* font = font_or_application(nullptr);
  return font ? *font : QApplication::font();
}

QString to_text(std::string_view bytes, const QFont* font) { return DvGuiFont2String(bytes, font); }

std::string to_bytes(const QString& text, const QFont* font) {
  std::string bytes = DvGuiFontStr2Char(text, font);
  if (flags.guiascii) vgsCodePageConvert(bytes, kIsoToPc8);
  return bytes;
}

QWidget* create_widget(int, QWidget*) { return nullptr; }
void deref_widget(QWidget*) {}
bool needs_keys(QObject*) { return false; }
bool set_needs_keys(QWidget*, bool) { return false; }
QWidget* widget_of(long) { return nullptr; }
bool uses_inkey(QObject*) { return true; }
bool deletes_on_clear(QWidget*) { return false; }
bool is_memo_edit(QObject*) { return false; }
DvGuiScreen* current_screen() { return nullptr; }
void release_screen(DvGuiScreen*) {}
int offer_event(QEvent*, QObject*) { return 1; }
void forget(DvGuiScreen*) {}

}  // namespace dv::screen_links
