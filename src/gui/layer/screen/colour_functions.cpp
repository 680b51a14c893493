// Colours cross the plain functions as toolkit colours that the caller owns.
#include <QColor>

#include "core/runtime.h"
#include "gui/layer/flat/screen.h"

namespace dv {

QColor* DVGUIColorInitRgb(int red, int green, int blue) { return new QColor(red, green, blue); }

void DVGUIColorDelete(QColor* colour) {
  if (!colour) return;
  DV_TRACE(mask1(0x200), "-> DVGUIColorDelete() deleting=%p %s\n", static_cast<void*>(colour), vgsCallstack());
  delete colour;
}

}  // namespace dv
