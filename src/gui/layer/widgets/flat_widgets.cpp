// The flat functions of the widgets on the screens.
#include <QLabel>

#include "core/runtime.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/widgets/handles.h"
#include "gui/layer/widgets/widget.h"

namespace dv {
namespace {

constexpr TraceBits kTraceFlat = mask1(0x2);

}  // namespace

WidgetHandle DVGUICreateWidget(long type, int window_id, const char* text, int x, int y, int width, int height,
                               int enabled, QFont* font, const char* tool_tip) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUICreateWidget");
  if (!screen) return 0;
  DV_TRACE(kTraceFlat, "DVGUICreateWidget(%ld, %d, \"%s\", %d, %d, %d, %d, %d, %p, \"%s\")\n", type, window_id,
           text ? text : "", x, y, width, height, enabled, static_cast<void*>(font), tool_tip ? tool_tip : "");
  if (!font) font = _bb_gappwindow_appQFont();
  QWidget* made = screen->createWidget(static_cast<int>(type), x, y, x + width - 1, y + height - 1, text, enabled != 0,
                                       font, tool_tip);
  return widget_handle(made);
}

WidgetHandle DVGUICreateLabel(int window_id, const char* text, int x, int y, int width, int height, QFont* font) {
  return DVGUICreateWidget(kLabel, window_id, text, x, y, width, height, 1, font, nullptr);
}

bool DVGUISetLabelBuddy(WidgetHandle label, WidgetHandle buddy) {
  auto* shown = qobject_cast<QLabel*>(widget_of(label));
  QWidget* other = widget_of(buddy);
  if (!shown || !other) return false;
  shown->setBuddy(other);
  return true;
}

// The widget may be the one whose callback is running, so it goes when the pump next runs.
bool DVGUIDeleteWidget(WidgetHandle handle) {
  QWidget* widget = widget_of(handle);
  if (!widget) return false;
  if (DvGuiScreen* screen = getDvGuiScreenOfWidget(handle, "DVGUIDeleteWidget")) screen->releaseWidget(widget);
  forget_handle(handle);
  widget->hide();
  widget->deleteLater();
  return true;
}

bool DVGUIMoveWidget(int, WidgetHandle handle, int x, int y) {
  DvGuiScreen* screen = getDvGuiScreenOfWidget(handle, "DVGUIMoveWidget");
  return screen && screen->moveWidget(widget_of(handle), x, y);
}

bool DVGUIResizeWidget(int, WidgetHandle handle, int width, int height) {
  DvGuiScreen* screen = getDvGuiScreenOfWidget(handle, "DVGUIResizeWidget");
  return screen && screen->resizeWidget(widget_of(handle), width, height);
}

bool DVGUIGetWidgetCoordArea(int, WidgetHandle handle, CoordArea* area) {
  if (!area) {
    trace("DVGUIGetWidgetCoordArea() pointer to CoordArea is NULL! %s", vgsCallstack());
    return false;
  }
  const DvGuiScreen* screen = getDvGuiScreenOfWidget(handle, "DVGUIGetWidgetCoordArea");
  if (!screen) return false;
  const QWidget* widget = widget_of(handle);
  const QPoint at = widget->mapTo(screen->canvas(), QPoint(0, 0));
  *area = {at.x(), at.y(), widget->width(), widget->height()};
  return true;
}

bool DVGUIPushButtonSetCallback(WidgetHandle handle, PushButtonCallback callback, DVvar* control) {
  auto* button = qobject_cast<DvGuiPushButton*>(widget_of(handle));
  if (!button) return false;
  button->setCallback(callback, control);
  return true;
}

}  // namespace dv
