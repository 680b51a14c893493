#include "gui/layer/flat/fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <memory>

namespace dv {
namespace {

struct FontDeleter {
  void operator()(QFont* font) const { DVGUIfontDestruct(font); }
};
using Font = std::unique_ptr<QFont, FontDeleter>;

TEST(FontFunctions, AnEmptyFamilyIsTheDefaultOne) {
  const Font font(DVGUIfontConstruct("", 12));
  EXPECT_EQ(font->pointSize(), 12);
  EXPECT_EQ(font->family(), QFont().family());
}

TEST(FontFunctions, NamesAreCopiedShortOfTheBuffer) {
  const Font font(DVGUIfontConstruct("Serifa", 10));
  char name[4] = "xyz";
  DVGUIfontName(font.get(), nullptr, name, sizeof name);
  EXPECT_STREQ(name, "Se");
  DVGUIfontName(nullptr, nullptr, name, sizeof name);
  EXPECT_STREQ(name, "");
}

TEST(FontFunctions, AttributesAnswerWhatWasThereBefore) {
  const Font font(DVGUIfontConstruct("", 10));
  const int before = DVGUIfontAttrib(font.get(), kWeightBold | kItalicOn);
  EXPECT_TRUE(before & kItalicOff);
  EXPECT_FALSE(before & kWeightBold);
  EXPECT_TRUE(font->bold());
  EXPECT_TRUE(font->italic());
  EXPECT_TRUE(DVGUIfontAttrib(font.get(), 0) & kItalicOn);
  EXPECT_EQ(DVGUIfontAttrib(nullptr, kWeightBold), 0);
}

TEST(FontFunctions, WeightsKeepTheOldScale) {
  const Font font(DVGUIfontConstruct("", 10));
  EXPECT_EQ(DVGUIfontWeight(font.get()), 50);
  EXPECT_EQ(DVGUIfontSetWeight(font.get(), 75), 75);
  EXPECT_EQ(font->weight(), QFont::Bold);
  EXPECT_EQ(DVGUIfontSetWeight(font.get(), 120), 75);  // refused
  EXPECT_EQ(DVGUIfontWeight(nullptr), -1);
}

TEST(FontFunctions, WidthsMeasureTheConvertedText) {
  const Font font(DVGUIfontConstruct("", 12));
  const int plain = DVGUIfontWidthChar(font.get(), "Hello");
  EXPECT_GT(plain, 0);
  EXPECT_GT(DVGUIfontWidthChar(nullptr, "Hello"), 0);  // in the application's font
  EXPECT_GT(DVGUIfontWidthChar(font.get(), "  <qt><b>Hello</b>"), 0);
  EXPECT_LT(DVGUIfontWidthChar(font.get(), "<qt><b>Hi</b>"), DVGUIfontWidthChar(font.get(), "<qt>Hi</b>xxxxxxxx"));
  EXPECT_GE(DVGUIfontWidthMaxChar(font.get(), "i\xC8"), DVGUIfontWidthMaxChar(font.get(), "i"));  // both letters count
  EXPECT_EQ(DVGUIfontWidthMaxChar(font.get(), nullptr), 0);
  // A byte of 128 or more is a letter of the font's character set, measured as that letter.
  const QFontMetrics metrics(*font);
  EXPECT_EQ(DVGUIfontWidthMaxChar(font.get(), "\xC8"), metrics.horizontalAdvance(QChar(0xC8)));
  EXPECT_EQ(DVGUIfontWidthChar(font.get(), "\xC8\xE9"), metrics.horizontalAdvance(QString::fromLatin1("\xC8\xE9")));
}

TEST(FontFunctions, ARecordOwnsItsNames) {
  DvGuiFontStru* record = DVGUIfontStruConstruct(nullptr);
  {
    const QFont font("A family name longer than twenty", 11);
    DVGUIfontStruFill(record, font);
  }
  EXPECT_EQ(record->name, "A family name longer than twenty");
  EXPECT_LE(record->used_family.size(), kUsedFamilyLength);
  EXPECT_EQ(record->size, 11);
  EXPECT_GT(record->height, 0);
  const QFont back = DVGUIfontStruToQFont(record);
  EXPECT_EQ(back.pointSize(), 11);
  DVGUIfontStruDestruct(record);
}

}  // namespace
}  // namespace dv
