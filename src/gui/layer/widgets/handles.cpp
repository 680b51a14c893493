#include "gui/layer/widgets/handles.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <unordered_map>

#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

constexpr const char* kHandleProperty = "dv_handle";
constexpr size_t kSweepEvery = 256;

struct HandleTable {
  std::unordered_map<WidgetHandle, QPointer<QWidget>> widgets;
  WidgetHandle last = 0;
  size_t added = 0;

  // Drops the entries of widgets that are gone.
  void sweep() {
    std::erase_if(widgets, [](const auto& entry) { return entry.second.isNull(); });
  }
};

HandleTable& table() {
  static HandleTable handles;
  return handles;
}

}  // namespace

WidgetHandle widget_handle(QWidget* widget) {
  if (!widget) return 0;
  const QVariant known = widget->property(kHandleProperty);
  if (known.isValid()) return known.value<WidgetHandle>();
  HandleTable& handles = table();
  if (++handles.added % kSweepEvery == 0) handles.sweep();
  const WidgetHandle handle = ++handles.last;
  handles.widgets[handle] = widget;
  widget->setProperty(kHandleProperty, QVariant::fromValue(handle));
  return handle;
}

QWidget* widget_of(WidgetHandle handle) {
  const auto found = table().widgets.find(handle);
  return found == table().widgets.end() ? nullptr : found->second.data();
}

void forget_handle(WidgetHandle handle) { table().widgets.erase(handle); }

DvGuiScreen* getDvGuiScreenOfWidget(WidgetHandle handle, const char*) {
  for (QWidget* widget = widget_of(handle); widget; widget = widget->parentWidget()) {
    if (auto* screen = qobject_cast<DvGuiScreen*>(widget)) return screen;
  }
  return nullptr;
}

}  // namespace dv
