// What a screen window needs of the rest of the layer: the main window that owns it, the widgets made for controls,
// the application's fonts and the conversion of the runtime's bytes to toolkit text.
#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

class QEvent;
class QObject;
class QWidget;

namespace dv {

class DvGuiScreen;

namespace screen_links {

// The font of the application object, or the toolkit's default.
QFont application_font();
QString to_text(std::string_view bytes, const QFont* font);
// The bytes of toolkit text in the font's code page (and, under SET 47, in PC-8).
std::string to_bytes(const QString& text, const QFont* font);
// The font whose code page the texts of a list widget are in; null for other widgets.
const QFont* list_font(const QWidget* widget);

QWidget* create_widget(int type, QWidget* parent);
// The widget of a handle while it lives; null for an unknown handle.
QWidget* widget_of(long handle);
void deref_widget(QWidget* widget);
// The flags that a widget made for a control carries; false for other widgets.
bool needs_keys(QObject* object);
bool set_needs_keys(QWidget* widget, bool on);  // false for other widgets
bool uses_inkey(QObject* object);
bool deletes_on_clear(QWidget* widget);
// The widget is an editor of many lines made for a control.
bool is_memo_edit(QObject* object);

DvGuiScreen* current_screen();
void release_screen(DvGuiScreen* screen);
// The application's answer to an event of a screen: 0 eats it; without a main window 1.
int offer_event(QEvent* event, QObject* object);

}  // namespace screen_links
}  // namespace dv
