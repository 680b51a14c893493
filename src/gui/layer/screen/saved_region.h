// A saved region: a copy of a rectangle of a screen's image with the widgets that were visible in it. Several xBase
// values may refer to one region, so it carries a link count.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>

#include "gui/layer/screen/screen.h"

namespace dv {

class DvGuiScreen::SavedRegion {
 public:
  QImage picture() const;  // the copy, decoded when it is held compressed

  QRect rect;
  QList<QPointer<QWidget>> widgets;  // not owned
  QImage image;                      // the copy, when not compressed
  bool compressed = false;
  QByteArray data;  // the copy as PNG bytes, when compressed
  int links = 1;
};

}  // namespace dv
