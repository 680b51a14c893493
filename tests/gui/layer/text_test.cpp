#include <gtest/gtest.h>

#include <QFont>
#include <memory>

#include "core/settings.h"
#include "core/util/scope.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

struct FontDeleter {
  void operator()(QFont* font) const { DVGUIfontDestruct(font); }
};
using Font = std::unique_ptr<QFont, FontDeleter>;

Font font_in(int charset) {
  Font font(DVGUIfontConstruct("", 12));
  DVGUIfontCharset(font.get(), charset);
  return font;
}

TEST(TextConversion, DecodesInTheCodePageOfTheFont) {
  EXPECT_EQ(DvGuiFont2String("\xE9t\xE9", font_in(1).get()), QString::fromUtf8("été"));
  EXPECT_EQ(DvGuiFont2String("\xD0", font_in(5).get()), QString(QChar(0x0430)));  // Cyrillic a in ISO 8859-5
  EXPECT_EQ(DvGuiFont2String("\xC3\xA9", font_in(kCharsetUnicode).get()), QString::fromUtf8("é"));
  EXPECT_EQ(DvGuiFont2String("\xE9", font_in(31).get()), QString::fromUtf8("é"));  // PT154 has no codec: Latin-1
  EXPECT_EQ(DvGuiFont2String("", nullptr), QString());
  EXPECT_EQ(DvGuiFont2String(static_cast<const char*>(nullptr), nullptr), QString());
}

TEST(TextConversion, EncodesBackIntoTheSameBytes) {
  const Font cyrillic = font_in(5);
  EXPECT_STREQ(DvGuiFontStr2Char(QString(QChar(0x0430)), cyrillic.get()), "\xD0");
  EXPECT_STREQ(DvGuiFontStr2Char(QString::fromUtf8("é"), font_in(1).get()), "\xE9");
  EXPECT_STREQ(DvGuiFontStr2Char(QString(), cyrillic.get()), "");
}

TEST(TextConversion, GuiAsciiTakesTheBytesAsPc8) {
  const bool before = std::exchange(flags.guiascii, true);
  const ScopeExit restore([&] { flags.guiascii = before; });
  EXPECT_EQ(DvGuiFont2String("\x82", font_in(1).get()), QString::fromUtf8("é"));  // PC-8 e acute
  EXPECT_EQ(DvGuiFont2String("\xB0", font_in(1).get()), QString("?"));            // a shade: none in Latin-1
}

TEST(Charsets, NamesAndNumbers) {
  EXPECT_EQ(DVGUIfontCharsetNumber("ISO-8859-1"), 1);
  EXPECT_EQ(DVGUIfontCharsetNumber("ISO88591"), 1);
  EXPECT_EQ(DVGUIfontCharsetNumber("iso-8859-1"), -1);
  EXPECT_EQ(DVGUIfontCharsetNumber(""), -1);
  EXPECT_EQ(DVGUIfontCharsetNumber(nullptr), -1);
  EXPECT_EQ(DVGUIfontCharsetNumber("TERMINAL"), 0);
  EXPECT_STREQ(DVGUIfontCharsetName(15), "ISO-8859-15");
  EXPECT_STREQ(DVGUIfontCharsetName(16), "");
  EXPECT_STREQ(DVGUIfontCharsetName(100), "");
}

TEST(Charsets, OnlyANamedSetChangesTheFont) {
  const Font font = font_in(5);
  EXPECT_EQ(DVGUIfontCharset(font.get(), 0), 5);
  EXPECT_EQ(DVGUIfontCharset(font.get(), 16), 5);
  EXPECT_EQ(DVGUIfontCharset(font.get(), 21), 5);
  EXPECT_EQ(DVGUIfontCharset(font.get(), 0), 21);
  EXPECT_EQ(DVGUIfontCharset(nullptr, 5), 0);
}

}  // namespace
}  // namespace dv
