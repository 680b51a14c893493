// The character set of a font. The toolkit's fonts no longer carry one, so it is kept beside the fonts made here; a
// font that was never given one is Latin-1.
#pragma once

class QFont;
class QTextCodec;

namespace dv::fonts {

int charset_of(const QFont* font);
void set_charset(const QFont* font, int number);
void forget_charset(const QFont* font);

// The codec that turns the font's bytes into text: Latin-1 for a set that has none, the locale's without a font.
QTextCodec* codec_of(const QFont* font);

}  // namespace dv::fonts
