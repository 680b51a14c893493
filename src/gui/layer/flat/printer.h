// The printer page of GUI printing: text and drawings placed in rows and columns, pixels, millimetres, centimetres,
// inches or printer dots. While no page is open every function does nothing and gives its neutral answer.
#pragma once

class QFont;

namespace dv {

// The units of every position and size.
enum PrintUnit : int { kRowsCols = 0, kScreenPixels = 1, kMillimetres = 2, kCentimetres = 3, kInches = 4, kDots = 5 };
inline constexpr char kAxisX = 'X', kAxisY = 'Y';

int Unit2Dpi(double value, char axis, int unit);  // -1 without a page
double Dpi2Unit(int dots, char axis, int unit);   // -1 without a page
int printerLeftMargin();
int printerLineHeight();
int printerFontApply();

// Opens a page: into a PDF file when one is named, else for the system's printer. False when it cannot be opened.
bool DVGUIprintData_Start(const char* output_file);
bool DVGUIprintData_IsOpen();
bool DVGUIprintData_FF();  // a new page
// Ends the document, which then goes to its file or printer.
void DVGUIprintData_end();
int DVGUIprintData_PageNumber();

void DVGUIprintData_Font(QFont* font);
void DVGUIprintData_NewLine();
void DVGUIprintData_Setpos(int unit, double y, double x);
double DVGUIprintData_Col(int unit);
double DVGUIprintData_Row(int unit);
double DVGUIprintData_Maxcol(int unit);
double DVGUIprintData_Maxrow(int unit);
int DVGUIprintData_Text(const char* text);
int DVGUIprintData_TextFontColor(const char* text, QFont* font, const char* foreground, const char* background);
void DVGUIprintData_DrawLine(int unit, double y_from, double x_from, double y_to, double x_to, int line_width,
                             const char* foreground, const char* background);
void DVGUIprintData_DrawRect(int unit, double y1, double x1, double y2, double x2, int roundness, int line_width,
                             const char* foreground, const char* background);
void DVGUIprintData_DrawEllipse(int unit, double y1, double x1, double y2, double x2, int line_width,
                                const char* foreground, const char* background);
void DVGUIprintData_DrawArcPie(int unit, double y1, double x1, double y2, double x2, double start, double span,
                               int line_width, const char* foreground, const char* background, int pie);
void DVGUIprintData_DrawPolygon(int unit, int count, int* coordinates, int open, int line_width, const char* foreground,
                                const char* background);

// An image from a file (mode 1) or from data of the length given (mode 0), its top left corner at (y1, x1) and fitted
// into the box up to (y2, x2) when scale is 1; the steps move the position past it. 1 when it was drawn.
enum ImageSource : int { kImageData = 0, kImageFile = 1 };
int DVGUIprintData_DrawImage(int mode, int unit, double y1, double x1, double y2, double x2, const char* data,
                             int length, int scale, int frame, const char* format, int vertical_step,
                             int horizontal_step);

}  // namespace dv
