// Widget handles: numbers that stand for widgets at the flat interface. A handle is never given to another widget,
// and one whose widget is gone finds nothing.
#pragma once

#include "gui/layer/flat/main_window.h"

class QWidget;

namespace dv {

class DvGuiScreen;

// The widget's handle, given on first asking; 0 for null.
WidgetHandle widget_handle(QWidget* widget);
// The widget of a handle, or null.
QWidget* widget_of(WidgetHandle handle);
// From now on the handle finds nothing.
void forget_handle(WidgetHandle handle);

// The screen that the widget of the handle is on, or null.
DvGuiScreen* getDvGuiScreenOfWidget(WidgetHandle handle, const char* name);

}  // namespace dv
