// The one printer page of the process and what the classes tell it.
#pragma once

class QFont;

namespace dv {

// The toolkit font that the printer object's font has become since it was last asked, or null when it has not
// changed; the printer class sets it.
inline QFont* (*printer_font_changed)() = nullptr;

}  // namespace dv
