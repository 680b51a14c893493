#include "gui/layer/fonts/charsets.h"

#include <QFont>
#include <QTextCodec>
#include <map>
#include <string_view>

#include "gui/layer/flat/fonts.h"

namespace dv {
namespace {

struct CharsetName {
  int number;
  const char* name;
  const char* compact;  // without hyphens
};

// Searched in this order, so that a number names its first row.
constexpr CharsetName kCharsets[] = {
    {1, "ISO-8859-1", "ISO88591"},    {2, "ISO-8859-2", "ISO88592"},    {3, "ISO-8859-3", "ISO88593"},
    {4, "ISO-8859-4", "ISO88594"},    {5, "ISO-8859-5", "ISO88595"},    {6, "ISO-8859-6", "ISO88596"},
    {7, "ISO-8859-7", "ISO88597"},    {8, "ISO-8859-8", "ISO88598"},    {9, "ISO-8859-9", "ISO88599"},
    {10, "ISO-8859-10", "ISO885910"}, {11, "ISO-8859-11", "ISO885911"}, {12, "ISO-8859-12", "ISO885912"},
    {13, "ISO-8859-13", "ISO885913"}, {14, "ISO-8859-14", "ISO885914"}, {15, "ISO-8859-15", "ISO885915"},
    {21, "KOI8-R", "KOI8R"},          {22, "SET-JA", "SETJA"},          {23, "SET-KO", "SETKO"},
    {24, "SET-TH-TH", "SETTHTH"},     {25, "SET-ZH", "SETZH"},          {26, "SET-ZH-TW", "SETZHTW"},
    {27, "SET-BIG5", "SETBIG5"},      {99, "UNICODE", "UNICODE"},       {29, "KOI8-U", "KOI8U"},
    {30, "CP1251", "CP1251"},         {31, "PT154", "PT154"},           {28, "GBK", "GBK"},
    {0, "TERMINAL", "TERMINAL"},
};

std::map<const QFont*, int>& charsets() {
  static std::map<const QFont*, int> of_font;
  return of_font;
}

}  // namespace

const char* DVGUIfontCharsetName(int number) {
  for (const CharsetName& row : kCharsets) {
    if (row.number == number) return row.name;
  }
  return "";
}

int DVGUIfontCharsetNumber(const char* name) {
  if (!name || !*name) return -1;
  for (const auto column : {&CharsetName::compact, &CharsetName::name}) {
    for (const CharsetName& row : kCharsets) {
      if (std::string_view(row.*column) == name) return row.number;
    }
  }
  return -1;
}

namespace fonts {

int charset_of(const QFont* font) {
  const auto found = charsets().find(font);
  return found == charsets().end() ? kCharsetLatin1 : found->second;
}

void set_charset(const QFont* font, int number) { charsets()[font] = number; }

void forget_charset(const QFont* font) { charsets().erase(font); }

// "UNICODE" bytes are UTF-8. Sets that the codecs do not know (PT154, the SET- names, TERMINAL) stay Latin-1.
QTextCodec* codec_of(const QFont* font) {
  if (!font) return QTextCodec::codecForLocale();
  const int number = charset_of(font);
  if (number == kCharsetUnicode) return QTextCodec::codecForName("UTF-8");
  QTextCodec* codec = QTextCodec::codecForName(DVGUIfontCharsetName(number));
  return codec && number != kCharsetTerminal ? codec : QTextCodec::codecForName("ISO-8859-1");
}

}  // namespace fonts
}  // namespace dv
