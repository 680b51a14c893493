// Writing a rectangle of a screen to the saved-region stream and reading it back.
#include "gui/layer/screen/region_stream.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/layer/screen/screen.h"

namespace dv {
namespace region_stream {
namespace {

constexpr const char* kFormats[] = {"PNG", "PNG", "BMP", "XBM", "XPM", "PNM", "JPEG", "GIF"};
constexpr int kLongestTotal = 99999999;
constexpr int kLeastField = -999, kMostField = 9999;
constexpr int kLookedAt = 99;  // the header is sought in no more bytes than these
constexpr int kLeastLength = 50;
constexpr int kMostQuality = 100;

// The toolkit's writer for a format name of the stream. GIF has none.
const char* writer_format(const char* name) {
  if (std::strcmp(name, "PNM") == 0) return "PPM";
  if (std::strcmp(name, "GIF") == 0) return nullptr;
  return name;
}

bool fits(int value) { return value >= kLeastField && value <= kMostField; }

}  // namespace

const char* format_named(int number) {
  number = std::abs(number);
  return number >= 1 && number <= 7 ? kFormats[number] : kFormats[0];
}

std::optional<std::string> header(int total, const char* format, const QRect& rect) {
  if (total > kLongestTotal || !fits(rect.x()) || !fits(rect.y()) || !fits(rect.width()) || !fits(rect.height())) {
    return std::nullopt;
  }
  char text[kHeaderLength + 16];  // room for what the checks above keep out
  std::snprintf(text, sizeof text, "---img=%08d %03d %03d %6s rec=%04d,%04d,%04d,%04d ---", total, kFormatMark,
                kHeaderLength, format, rect.x(), rect.y(), rect.width(), rect.height());
  return std::string(text);
}

std::optional<Header> read_header(const QByteArray& bytes) {
  if (!bytes.startsWith("---img=")) return std::nullopt;
  const std::string front(bytes.constData(), std::min<qsizetype>(bytes.size(), kLookedAt));
  Header found;
  int mark = 0, x = 0, y = 0, w = 0, h = -1;
  char format[8] = "";
  std::sscanf(front.c_str(), "---img=%8d %3d %3d %6s rec=%4d,%4d,%4d,%4d ---", &found.total, &mark,
              &found.header_length, format, &x, &y, &w, &h);
  const bool sound = found.total > kLeastLength && mark == kFormatMark && h > 0 && bytes.size() >= found.total &&
                     found.header_length > kLeastLength && found.header_length < found.total;
  if (!sound) return std::nullopt;
  found.rect = QRect(x, y, w, h);
  return found;
}

}  // namespace region_stream

char* DvGuiScreen::saveRegionToStream(int x, int y, int w, int h, int format, int quality, int* length) {
  if (length) *length = 0;
  if (w == 0) w = imageWidth() - x;
  if (h == 0) h = imageHeight() - y;
  if (w <= 0 || h <= 0) return nullptr;
  const char* name = region_stream::format_named(format);
  // A format without a writer, or a writer that fails, gives no picture bytes: the stream is its header alone.
  QByteArray picture;
  if (const char* writer_name = region_stream::writer_format(name)) {
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, writer_name);
    if (quality >= 0 && quality <= region_stream::kMostQuality) writer.setQuality(quality);
    if (!writer.write(copyImageRect(x, y, w, h))) picture.clear();
  }
  std::string front;
  if (format >= 0) {
    const auto made =
        region_stream::header(region_stream::kHeaderLength + static_cast<int>(picture.size()), name, QRect(x, y, w, h));
    if (!made) return nullptr;
    front = *made;
  }
  const size_t total = front.size() + static_cast<size_t>(picture.size());
  char* stream = static_cast<char*>(std::malloc(total + 1));
  if (!stream) return nullptr;
  std::memcpy(stream, front.data(), front.size());
  std::memcpy(stream + front.size(), picture.constData(), static_cast<size_t>(picture.size()));
  stream[total] = '\0';
  if (length) *length = static_cast<int>(total);
  return stream;
}

int DvGuiScreen::restoreRegionFromStream(int save, int x, int y, int w, int h, const char* bytes, int length) {
  if (!bytes || length <= 1) return -1;
  const QByteArray stream = QByteArray::fromRawData(bytes, length);
  QByteArray picture_bytes = stream;
  QRect target(x, y, w, h);
  if (const auto found = region_stream::read_header(stream)) {
    picture_bytes = stream.mid(found->header_length, found->total - found->header_length);
    target = found->rect;
  }
  // Bytes that do not decode leave the rectangle cleared. A picture fills no more of it than the picture holds.
  const QImage picture = QImage::fromData(picture_bytes);
  if (!picture.isNull()) target.setSize(target.size().boundedTo(picture.size()));
  if (target.isEmpty()) return -1;
  clearRegion(target.left(), target.top(), target.right(), target.bottom(), false, false, false);
  if (!picture.isNull()) putImage(target.x(), target.y(), target.width(), target.height(), picture);
  return save >= 0 ? saveRegion(target.x(), target.y(), target.width(), target.height(), save) : 0;
}

}  // namespace dv
