#include "gui/layer/menus/popup_menu.h"

#include "core/runtime.h"

namespace dv {
namespace {

constexpr TraceBits kTraceMenu = mask1(0xC008) | mask3(0x800);
constexpr TraceBits kTracePress = mask1(0xC008);

}  // namespace

DvGuiPopupMenu::DvGuiPopupMenu(const QString& name, int id) : QMenu(name), id_(id), name_(name) {
  DV_TRACE(kTraceMenu, "%s DvGuiPopupMenu::DvGuiPopupMenu() this=%p id=%d name=%s %s\n", vgs_timestr(),
           static_cast<void*>(this), id, name.toLocal8Bit().constData(), vgsCallstack());
}

void DvGuiPopupMenu::mousePressEvent(QMouseEvent* e) {
  DV_TRACE(kTracePress, "%s DvGuiPopupMenu::mousePressEvent()\n", vgs_timestr());
  QMenu::mousePressEvent(e);
}

void DvGuiPopupMenu::mouseReleaseEvent(QMouseEvent* e) {
  DV_TRACE(kTraceMenu, "%s DvGuiPopupMenu::mouseReleaseEvent() this=%p id=%d name=%s %s\n", vgs_timestr(),
           static_cast<void*>(this), id_, name_.toLocal8Bit().constData(), vgsCallstack());
  QMenu::mouseReleaseEvent(e);
}

}  // namespace dv
