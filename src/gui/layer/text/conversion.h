// Every text crosses between the runtime's bytes and the toolkit's text here, in the code page of the font it is shown
// in (the application's font when none is given).
#pragma once

#include <QString>
#include <string_view>

class QFont;

namespace dv {

// Under SET GUIASCII the bytes are PC-8 and pass the table to Latin-1 first.
QString DvGuiFont2String(std::string_view text, const QFont* font);
QString DvGuiFont2String(const char* text, const QFont* font);

// Bytes with a terminating zero, in a buffer that the next call overwrites.
const char* DvGuiFontStr2Char(const QString& text, const QFont* font);

// The font that a null font stands for; null when the application has none either.
const QFont* font_or_application(const QFont* font);

}  // namespace dv
