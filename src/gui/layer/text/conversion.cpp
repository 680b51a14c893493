#include "gui/layer/text/conversion.h"

#include <QTextCodec>
#include <string>

#include "core/language/code_page.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/fonts/charsets.h"

namespace dv {
namespace {

constexpr TraceBits kTraceConversion = mask1(0x6030) | mask2(0x800);
constexpr TraceBits kTraceEncoding = mask1(0x6030);
constexpr TraceBits kTraceCodes = mask2(0x800);
constexpr int kTracedCharacters = 100;

void trace_decoding(std::string_view bytes, const QFont* font, const QTextCodec* codec, const QString& result) {
  trace("%s DvGuiFont2String('%.*s',%p) flags.guiascii=%d codec=%p -> (lat)'%s' %s\n", vgs_timestr(),
        static_cast<int>(bytes.size()), bytes.data(), static_cast<const void*>(font), flags.guiascii,
        static_cast<const void*>(codec), result.toLatin1().constData(), vgsCallstack());
  if (!kTraceCodes.on()) return;
  std::string codes = "   pCodec->toUnicode=";
  for (qsizetype i = 1; i < result.size(); ++i) codes += " " + std::to_string(result[i].unicode());
  trace("%s\n", codes.c_str());
}

}  // namespace

const QFont* font_or_application(const QFont* font) { return font ? font : _bb_gappwindow_appQFont(); }

QString DvGuiFont2String(std::string_view text, const QFont* font) {
  if (text.empty()) return {};
  font = font_or_application(font);
  QTextCodec* codec = fonts::codec_of(font);
  std::string bytes(text);
  if (flags.guiascii) vgsCodePageConvert(bytes, kPc8ToIso);
  const QString result = codec->toUnicode(bytes.data(), static_cast<int>(bytes.size()));
  if (kTraceConversion.on()) trace_decoding(text, font, codec, result);
  return result;
}

QString DvGuiFont2String(const char* text, const QFont* font) {
  return DvGuiFont2String(text ? std::string_view(text) : std::string_view(), font);
}

const char* DvGuiFontStr2Char(const QString& text, const QFont* font) {
  static std::string buffer;
  if (text.isEmpty()) return "";
  font = font_or_application(font);
  const QByteArray bytes = fonts::codec_of(font)->fromUnicode(text);
  buffer.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  DV_TRACE(kTraceEncoding, "%s DvGuiFontStr2Char('%s',%p) with codec = (%d)'%s' %s\n", vgs_timestr(),
           text.left(kTracedCharacters).toLatin1().constData(), static_cast<const void*>(font),
           static_cast<int>(bytes.size()), buffer.c_str(), vgsCallstack());
  return buffer.c_str();
}

}  // namespace dv
