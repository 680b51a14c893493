// Fonts for the xBase font classes. A font crosses this interface as a pointer to a toolkit font; null means none and
// gives the neutral answer of each function.
#pragma once

#include <string>

class QFont;

namespace dv {

// What an xBase font object keeps beside its toolkit font.
struct DvGuiFontStru {
  QFont* font = nullptr;
  std::string name;  // the family asked for
  int size = 0;      // points asked for
  int style = 0;     // FontStyle bits
  int reserved = 0;
  std::string used_family;  // what the toolkit found, at most kUsedFamilyLength characters
  int used_size = 0;
  int average_width = 0;
  int widest_width = 0;
  int height = 0;
};

enum FontStyle : int { kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4 };
inline constexpr size_t kUsedFamilyLength = 20;

// The bits of DVGUIfontAttrib.
enum FontAttribute : int {
  kWeightLight = 0x1,
  kWeightNormal = 0x2,
  kWeightDemiBold = 0x4,
  kWeightBold = 0x8,
  kWeightBlack = 0x10,
  kItalicOff = 0x80,
  kItalicOn = 0x100,
  kStrikeOutOn = 0x200,
  kStrikeOutOff = 0x400,
  kUnderlineOn = 0x800,
  kUnderlineOff = 0x1000,
  kFixedPitchOff = 0x2000,
  kFixedPitchOn = 0x4000,
  kHintSansSerif = 0x80000,
  kHintSerif = 0x100000,
  kHintTypewriter = 0x200000,
  kHintDecorative = 0x400000,
  kHintSystem = 0x800000,
};

// Character-set numbers, as the font classes store them.
enum Charset : int { kCharsetTerminal = 0, kCharsetLatin1 = 1, kCharsetUnicode = 99 };

// A font of the family (empty: the default one) at that point size (0: the default one). Delete it with
// DVGUIfontDestruct.
QFont* DVGUIfontConstruct(const char* family, int size);
void DVGUIfontDestruct(QFont* font);

DvGuiFontStru* DVGUIfontStruConstruct(QFont* font);
void DVGUIfontStruDestruct(DvGuiFontStru* record);
// Fields 2 to 10 from the font.
DvGuiFontStru* DVGUIfontStruFill(DvGuiFontStru* record, const QFont& font);
// A font of the record's name, size and style.
QFont DVGUIfontStruToQFont(const DvGuiFontStru* record);

// The toolkit's font dialog on the initial font: a new font, and *ok 1 when the user accepted one.
QFont* DVGUIfontDialog(QFont* initial, int* ok);

// Each answers the value before the call and changes it only for a positive argument.
int DVGUIfontSizePixel(QFont* font, int pixels);
float DVGUIfontSizePoint(QFont* font, double points);

// Copy the family asked for, or the one used, into buf: at most len - 2 characters and a terminating zero.
void DVGUIfontName(QFont* font, const char* family, char* buf, int len);
void DVGUIfontFamily(QFont* font, char* buf, int len);

int DVGUIfontHeight(QFont* font);
int DVGUIfontLineHeight(QFont* font);
int DVGUIfontAscent(QFont* font);
int DVGUIfontDescent(QFont* font);
int DVGUIfontWidth(QFont* font);
// The widest single character of the text, and the width of the text ("<QT>" in front: as rich text). Both measure in
// the application's font when none is given.
int DVGUIfontWidthMaxChar(QFont* font, const char* text);
int DVGUIfontWidthChar(QFont* font, const char* text);

// Weights on the scale 0 to 99; -1 without a font.
int DVGUIfontWeight(QFont* font);
int DVGUIfontSetWeight(QFont* font, int weight);
// The FontAttribute bits of the font used, before the bits given are applied.
int DVGUIfontAttrib(QFont* font, int bits);
// The character-set number before the change; 0 or an unknown number changes nothing.
int DVGUIfontCharset(QFont* font, int number);

const char* DVGUIfontDefaultFamily();
int DVGUIfontDefaultSize();

const char* DVGUIfontCharsetName(int number);  // "" for an unknown number
int DVGUIfontCharsetNumber(const char* name);  // -1 for an unknown name; letter case counts

}  // namespace dv
