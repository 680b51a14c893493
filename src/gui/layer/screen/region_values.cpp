// Saved regions as streams: what a screen variable becomes as text, kept in a table's field or a memory variable,
// and what such a text becomes again. The region's copy goes as PNG behind the stream's header.
#include <QBuffer>
#include <cstdlib>
#include <cstring>

#include "gui/layer/flat/screen.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/region_stream.h"
#include "gui/layer/screen/saved_region.h"
#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

QByteArray png_bytes(const DvGuiScreen::SavedRegion& region) {
  if (region.compressed) return region.data;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  region.image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

QByteArray DvGuiScreen::savedRegionStream(int id) {
  const SavedRegion* region = regionPtr(id);
  if (!region) return {};
  const QByteArray picture = png_bytes(*region);
  if (picture.isEmpty()) return {};
  const auto front =
      region_stream::header(region_stream::kHeaderLength + static_cast<int>(picture.size()), "PNG", region->rect);
  if (!front) return {};
  return QByteArray(front->data(), static_cast<qsizetype>(front->size())) + picture;
}

int DvGuiScreen::adoptRegionStream(const QByteArray& stream) {
  QByteArray picture_bytes = stream;
  QRect rect;
  if (const auto found = region_stream::read_header(stream)) {
    picture_bytes = stream.mid(found->header_length, found->total - found->header_length);
    rect = found->rect;
  }
  const QImage picture = QImage::fromData(picture_bytes);
  if (picture.isNull()) return -1;
  if (rect.isEmpty()) rect = QRect(QPoint(0, 0), picture.size());
  auto region = std::make_unique<SavedRegion>();
  region->rect = QRect(rect.topLeft(), rect.size().boundedTo(picture.size()));
  region->image = picture.copy(0, 0, region->rect.width(), region->rect.height());
  const int id = takeRegionId();
  regions_[id] = std::move(region);
  return id;
}

char* DVGUISavedRegionToStream(int window_id, int region_id, int* length) {
  if (length) *length = 0;
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUISavedRegionToStream");
  const QByteArray stream = screen ? screen->savedRegionStream(region_id) : QByteArray();
  if (stream.isEmpty()) return nullptr;
  char* bytes = static_cast<char*>(std::malloc(static_cast<size_t>(stream.size()) + 1));
  if (!bytes) return nullptr;
  std::memcpy(bytes, stream.constData(), static_cast<size_t>(stream.size()));
  bytes[stream.size()] = '\0';
  if (length) *length = static_cast<int>(stream.size());
  return bytes;
}

int DVGUISavedRegionFromStream(int window_id, const void* data, int length) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUISavedRegionFromStream");
  if (!screen || !data || length <= 1) return -1;
  return screen->adoptRegionStream(QByteArray(static_cast<const char*>(data), length));
}

}  // namespace dv
