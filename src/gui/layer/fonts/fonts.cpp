// The toolkit's fonts for the xBase font classes. Weights keep the classes' old scale of 0 to 99.
#include "gui/layer/flat/fonts.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextDocument>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_set>

#include "gui/layer/application/ways_out.h"
#include "gui/layer/fonts/charsets.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr const char* kAverageSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kAverageSampleLength = 36;
constexpr int kRichTextWidth = 10000;

// The classes' weights and the toolkit's, at the points where both scales name a weight; between them, a straight line.
struct WeightPoint {
  int old_scale;
  int toolkit;
};
constexpr WeightPoint kWeights[] = {{0, QFont::Thin},  {25, QFont::Light}, {50, QFont::Normal}, {63, QFont::DemiBold},
                                    {75, QFont::Bold}, {87, QFont::Black}, {99, 1000}};

int convert_weight(int value, int WeightPoint::*from, int WeightPoint::*to) {
  for (size_t i = 1; i < std::size(kWeights); ++i) {
    const WeightPoint &low = kWeights[i - 1], &high = kWeights[i];
    if (value > high.*from) continue;
    const int span = high.*from - low.*from;
    return low.*to + ((value - low.*from) * (high.*to - low.*to) + span / 2) / span;
  }
  return kWeights[std::size(kWeights) - 1].*to;
}

int old_weight(int toolkit) { return convert_weight(toolkit, &WeightPoint::toolkit, &WeightPoint::old_scale); }
int toolkit_weight(int old) { return convert_weight(old, &WeightPoint::old_scale, &WeightPoint::toolkit); }

struct AttributeWeight {
  int bit;
  QFont::Weight weight;
};
constexpr AttributeWeight kAttributeWeights[] = {{kWeightLight, QFont::Light},
                                                 {kWeightNormal, QFont::Normal},
                                                 {kWeightDemiBold, QFont::DemiBold},
                                                 {kWeightBold, QFont::Bold},
                                                 {kWeightBlack, QFont::Black}};

struct AttributeHint {
  int bit;
  QFont::StyleHint hint;
};
constexpr AttributeHint kAttributeHints[] = {{kHintSansSerif, QFont::SansSerif},
                                             {kHintSerif, QFont::Serif},
                                             {kHintTypewriter, QFont::TypeWriter},
                                             {kHintDecorative, QFont::Decorative},
                                             {kHintSystem, QFont::System}};

// The numbers that name a character set of their own. Any other leaves the font as it was.
bool names_charset(int number) {
  return (number >= 1 && number <= 15) || (number >= 21 && number <= 31) || number == kCharsetUnicode;
}

int attributes_of(const QFont& font) {
  const QFontInfo used(font);
  int bits = 0;
  for (const AttributeWeight& row : kAttributeWeights) {
    if (used.weight() == row.weight) bits |= row.bit;
  }
  bits |= used.italic() ? kItalicOn : kItalicOff;
  if (used.strikeOut()) bits |= kStrikeOutOn;
  if (used.underline()) bits |= kUnderlineOn;
  bits |= used.fixedPitch() ? kFixedPitchOn : kFixedPitchOff;
  const auto hint = std::find_if(std::begin(kAttributeHints), std::end(kAttributeHints) - 1,
                                 [&](const AttributeHint& row) { return row.hint == used.styleHint(); });
  return bits | hint->bit;
}

void apply_attributes(QFont& font, int bits) {
  const auto weight = std::find_if(std::begin(kAttributeWeights), std::end(kAttributeWeights),
                                   [&](const AttributeWeight& row) { return (bits & row.bit) != 0; });
  if (weight != std::end(kAttributeWeights)) font.setWeight(weight->weight);
  font.setItalic(!(bits & kItalicOff));
  font.setStrikeOut((bits & kStrikeOutOn) != 0);
  font.setUnderline((bits & kUnderlineOn) != 0);
  font.setFixedPitch(!(bits & kFixedPitchOff));
  const auto hint = std::find_if(std::begin(kAttributeHints), std::end(kAttributeHints),
                                 [&](const AttributeHint& row) { return (bits & row.bit) != 0; });
  if (hint != std::end(kAttributeHints)) font.setStyleHint(hint->hint);
}

// At most len - 2 characters, and a zero.
void copy_name(const QString& name, char* buf, int len) {
  if (!buf || len <= 1) return;
  const QByteArray bytes = name.toLatin1();
  const size_t copied = std::min(static_cast<size_t>(bytes.size()), static_cast<size_t>(len - 2));
  std::memcpy(buf, bytes.constData(), copied);
  buf[copied] = '\0';
}

QFont measuring_font(const QFont* font) {
  if (const QFont* chosen = font_or_application(font)) return *chosen;
  return QApplication::font();
}

// The font classes hold a record, and its font, as the number of its address in an xBase value, which no leak check
// can follow; a record that a variable still holds when the program ends is still in use. So the layer lists every
// record it made, until it is destroyed. The list itself lives as long as the process.
std::unordered_set<DvGuiFontStru*>& records_in_use() {
  static auto* const records = new std::unordered_set<DvGuiFontStru*>;
  return *records;
}

bool is_rich_text(const QString& text) { return text.trimmed().startsWith("<QT>", Qt::CaseInsensitive); }

}  // namespace

QFont* DVGUIfontConstruct(const char* family, int size) {
  const bool named = family && *family;
  if (named && size > 0) return new QFont(QString::fromLatin1(family), size, QFont::Normal, false);
  auto* font = new QFont();
  if (named) font->setFamily(QString::fromLatin1(family));
  if (size > 0) font->setPointSize(size);
  return font;
}

void DVGUIfontDestruct(QFont* font) {
  fonts::forget_charset(font);
  delete font;
}

DvGuiFontStru* DVGUIfontStruConstruct(QFont* font) {
  auto* record = new (std::nothrow) DvGuiFontStru{.font = font};
  if (record) records_in_use().insert(record);
  return record;
}

void DVGUIfontStruDestruct(DvGuiFontStru* record) {
  records_in_use().erase(record);
  delete record;
}

DvGuiFontStru* DVGUIfontStruFill(DvGuiFontStru* record, const QFont& font) {
  if (!record) return record;
  const QFontInfo used(font);
  const QFontMetrics metrics(font);
  record->name = font.family().toStdString();
  record->size = font.pointSize();
  record->style = (font.weight() > QFont::Normal ? kStyleBold : 0) | (font.italic() ? kStyleItalic : 0) |
                  (font.underline() ? kStyleUnderline : 0);
  record->reserved = 0;
  record->used_family = used.family().toStdString().substr(0, kUsedFamilyLength);
  record->used_size = used.pointSize();
  record->average_width = metrics.horizontalAdvance(kAverageSample) / kAverageSampleLength;
  record->widest_width = std::max(metrics.horizontalAdvance('M'), metrics.horizontalAdvance('X'));
  record->height = metrics.height();
  return record;
}

QFont DVGUIfontStruToQFont(const DvGuiFontStru* record) {
  QFont font(QString::fromStdString(record->name), record->size, QFont::Normal, false);
  if (record->style != 0) {
    font.setItalic((record->style & kStyleItalic) != 0);
    font.setWeight((record->style & kStyleBold) ? QFont::Bold : QFont::Normal);
    font.setUnderline((record->style & kStyleUnderline) != 0);
  }
  return font;
}

QFont* DVGUIfontDialog(QFont* initial, int* ok) {
  bool accepted = false;
  const QFont first = initial ? *initial : QApplication::font();
  auto* chosen = new QFont(unless_ended(first, [&] { return QFontDialog::getFont(&accepted, first); }));
  if (ok) *ok = accepted ? 1 : 0;
  return chosen;
}

int DVGUIfontSizePixel(QFont* font, int pixels) {
  if (!font) return 0;
  const int before = font->pixelSize() > 0 ? font->pixelSize() : QFontInfo(*font).pixelSize();
  if (pixels > 0) font->setPixelSize(pixels);
  return before;
}

float DVGUIfontSizePoint(QFont* font, double points) {
  if (!font) return 0;
  const auto before = static_cast<float>(font->pointSizeF() > 0 ? font->pointSizeF() : QFontInfo(*font).pointSizeF());
  if (points > 0) font->setPointSizeF(points);
  return before;
}

void DVGUIfontName(QFont* font, const char* family, char* buf, int len) {
  if (!font) {
    if (buf && len > 0) *buf = '\0';
    return;
  }
  copy_name(font->family(), buf, len);
  if (family && *family) font->setFamily(QString::fromLatin1(family));
}

void DVGUIfontFamily(QFont* font, char* buf, int len) {
  if (!font) {
    if (buf && len > 0) *buf = '\0';
    return;
  }
  copy_name(QFontInfo(*font).family(), buf, len);
}

int DVGUIfontHeight(QFont* font) { return font ? QFontMetrics(*font).height() : 0; }
int DVGUIfontLineHeight(QFont* font) { return font ? QFontMetrics(*font).lineSpacing() : 0; }
int DVGUIfontAscent(QFont* font) { return font ? QFontMetrics(*font).ascent() : 0; }
int DVGUIfontDescent(QFont* font) { return font ? QFontMetrics(*font).descent() : 0; }
int DVGUIfontWidth(QFont* font) { return font ? QFontMetrics(*font).maxWidth() : 0; }

int DVGUIfontWidthMaxChar(QFont* font, const char* text) {
  if (!text) return 0;
  const QFont measured = measuring_font(font);
  const QFontMetrics metrics(measured);
  int widest = 0;
  for (const QChar c : DvGuiFont2String(text, &measured)) widest = std::max(widest, metrics.horizontalAdvance(c));
  return widest;
}

int DVGUIfontWidthChar(QFont* font, const char* text) {
  const QFont measured = measuring_font(font);
  const QString converted = DvGuiFont2String(text, font);
  if (converted.isEmpty()) return 0;
  if (!is_rich_text(converted)) return QFontMetrics(measured).horizontalAdvance(converted);
  QTextDocument document;
  document.setDefaultFont(measured);
  document.setHtml(converted);
  document.setTextWidth(kRichTextWidth);
  return static_cast<int>(document.idealWidth());
}

int DVGUIfontWeight(QFont* font) { return font ? old_weight(font->weight()) : -1; }

int DVGUIfontSetWeight(QFont* font, int weight) {
  if (!font) return -1;
  if (weight >= 0 && weight <= 99) font->setWeight(static_cast<QFont::Weight>(toolkit_weight(weight)));
  return old_weight(font->weight());
}

int DVGUIfontAttrib(QFont* font, int bits) {
  if (!font) return 0;
  const int before = attributes_of(*font);
  if (bits != 0) apply_attributes(*font, bits);
  return before;
}

int DVGUIfontCharset(QFont* font, int number) {
  if (!font) return 0;
  const int before = fonts::charset_of(font);
  if (names_charset(number)) fonts::set_charset(font, number);
  return before;
}

const char* DVGUIfontDefaultFamily() {
  static std::string family;
  family = QFontInfo(QApplication::font()).family().toStdString();
  return family.c_str();
}

int DVGUIfontDefaultSize() { return QFontInfo(QApplication::font()).pointSize(); }

}  // namespace dv
