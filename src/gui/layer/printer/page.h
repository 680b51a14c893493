// The one printer page of the process and what the classes tell it.
#pragma once

class QFont;
class QImage;

namespace dv {

// The toolkit font that the printer object's font has become since it was last asked, or null when it has not
// changed; the printer class sets it.
inline QFont* (*printer_font_changed)() = nullptr;

// Draws the image at (x, y) in dots, fitted into the box when scale is 1, framed when frame is 1, and gives back the
// size it took (-1 for a size not set).
void showImage(int x, int y, int box_width, int box_height, const QImage& image, int scale, int frame, int* width,
               int* height);

}  // namespace dv
