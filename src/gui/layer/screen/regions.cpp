// Saved regions: copies of rectangles of the image, by region id, with a link count for the values that share one.
#include <QBuffer>
#include <algorithm>

#include "core/runtime.h"
#include "gui/layer/screen/saved_region.h"

namespace dv {
namespace {

constexpr TraceBits kTraceMissing = mask1(0xC00);
constexpr TraceBits kTraceRegions = mask1(0x400);
constexpr TraceBits kTraceDeleting = mask1(0x200);

QByteArray png_of(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

QImage DvGuiScreen::SavedRegion::picture() const { return compressed ? QImage::fromData(data) : image; }

int DvGuiScreen::takeRegionId() {
  if (freeRegionIds_.empty()) return ++lastRegionId_;
  const int id = freeRegionIds_.front();
  freeRegionIds_.erase(freeRegionIds_.begin());
  return id;
}

int DvGuiScreen::saveRegion(int x, int y, int w, int h, int compress) {
  if (w == 0) w = imageWidth() - x;
  if (h == 0) h = imageHeight() - y;
  auto region = std::make_unique<SavedRegion>();
  region->rect = QRect(x, y, w, h);
  for (QWidget* widget : registeredWidgets()) {
    if (widget->isVisible() && widgetRect(widget).intersects(region->rect)) region->widgets.append(widget);
  }
  const QImage copy = copyImageRect(x, y, w, h);
  region->compressed = compress != 0;
  if (region->compressed) {
    region->data = png_of(copy);
  } else {
    region->image = copy;
  }
  DV_TRACE(kTraceDeleting, "-> DvGuiScreen::saveRegion() deleting=%p %s\n", static_cast<const void*>(&copy),
           vgsCallstack());
  const int id = takeRegionId();
  DV_TRACE(kTraceRegions, "DvGuiScreen::saveRegion(%d,%d,%d,%d,%d) idx=%d ptr=%p %s\n", x, y, w, h, compress, id,
           static_cast<void*>(region.get()), vgsCallstack());
  regions_[id] = std::move(region);
  return id;
}

DvGuiScreen::SavedRegion* DvGuiScreen::regionPtr(int id) {
  const auto found = regions_.find(id);
  if (found != regions_.end()) return found->second.get();
  if (kTraceMissing.on()) qDebug("*** DvGuiScreen::regionPtr(): Cannot find region %d %s", id, vgsCallstack());
  return nullptr;
}

bool DvGuiScreen::restoreRegion(int id) {
  const auto found = regions_.find(id);
  if (found == regions_.end()) {
    if (kTraceMissing.on()) qDebug("DvGuiScreen::restoreRegion(): Could not find region %d", id);
    return false;
  }
  const SavedRegion& region = *found->second;
  const QRect r = region.rect;
  clearRegion(r.left(), r.top(), r.right(), r.bottom(), false, false, false);
  for (const QPointer<QWidget>& widget : region.widgets) {
    if (widget) widget->show();
  }
  putImage(r.x(), r.y(), r.width(), r.height(), region.picture());
  return true;
}

bool DvGuiScreen::restoreRegionTo(int id, int x, int y, int w, int h) {
  const auto found = regions_.find(id);
  if (found == regions_.end()) {
    if (kTraceMissing.on()) qDebug("DvGuiScreen::restoreRegionTo(): Could not find region %d", id);
    return false;
  }
  const SavedRegion& region = *found->second;
  const QRect target(x, y, w, h);
  const QPoint shift = target.topLeft() - region.rect.topLeft();
  clearRegion(target.left(), target.top(), target.right(), target.bottom(), false, false, false);
  for (const QPointer<QWidget>& widget : region.widgets) {
    if (!widget) continue;
    const QRect moved = widgetRect(widget).translated(shift);
    if (!moved.intersects(target)) continue;
    widget->move(moved.topLeft());
    widget->show();
  }
  putImage(x, y, w, h, region.picture());
  return true;
}

int DvGuiScreen::savedRegionLinks(int id, int delta) {
  const auto found = regions_.find(id);
  if (found == regions_.end()) {
    if (kTraceMissing.on())
      qDebug("*** DvGuiScreen::savedRegionLinks(%d,%d): Cannot find region %s", id, delta, vgsCallstack());
    return -1;
  }
  return found->second->links += delta;
}

bool DvGuiScreen::removeRegion(int id) {
  const auto found = regions_.find(id);
  if (found == regions_.end()) {
    if (kTraceMissing.on()) qDebug("*** DvGuiScreen::removeRegion(%d): Cannot find region %s", id, vgsCallstack());
    return false;
  }
  SavedRegion* region = found->second.get();
  if (region->links >= 1) {
    if (kTraceMissing.on()) {
      qDebug("*** DvGuiScreen::removeRegion(%d): trying to remove region (%p) with %d links %s", id,
             static_cast<void*>(region), region->links, vgsCallstack());
    }
    return false;
  }
  DV_TRACE(kTraceRegions, "DvGuiScreen::removeRegion(%d) ptr=%p removed, links=%d %s\n", id, static_cast<void*>(region),
           region->links, vgsCallstack());
  DV_TRACE(kTraceDeleting, "-> DvGuiScreen::removeRegion() deleting=%p %s\n", static_cast<void*>(region),
           vgsCallstack());
  regions_.erase(found);
  freeRegionIds_.push_back(id);
  return true;
}

}  // namespace dv
