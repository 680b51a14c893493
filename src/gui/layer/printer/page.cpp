#include "gui/layer/printer/page.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <memory>
#include <optional>

#include "core/file/open.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/status.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/fonts.h"
#include "gui/layer/flat/main_window.h"
#include "gui/layer/flat/printer.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr TraceBits kTracePrint = mask3(0x10);
constexpr double kInchesPerMm = 0.039370078740157;
constexpr double kMmPerInch = 25.4;
constexpr int kCentimetre = 10;
constexpr int kEventsMs = 3000;
constexpr int kDefaultPoints = 10;
constexpr size_t kImageNameMost = 300;

// How far an image moves the position past it: half of it, its bottom for the next base line, or all of it.
enum ImageStep : int { kStepNone = 0, kStepHalf = 1, kStepToBaseLine = 4 };

struct Page {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  QFont font{"Courier", kDefaultPoints, QFont::Normal};
  std::optional<QColor> foreground, background;
  int x = 0, y = 0;  // `_XabsDot`, `_YabsDot`
  int left_margin = 0, top_margin = 0;
  int print_width = 0, print_height = 0;  // `_iPrintWidth`, `_iPrintHeight`
  int page_width = 0, page_height = 0;    // `_iPageWidthPix`, `_iPageHeightPix`
  int number = 0;
};

Page& page() {
  static Page state;
  return state;
}

bool is_open() { return page().printer && page().painter && page().painter->isActive(); }

double line_spacing() { return vgsGlobSettingN(gset::gui_line_spacing, 0); }

// The screen's cell, as the application object measures it.
double cell(Name measure) {
  const Value app = application();
  return understands(app, measure) ? send(app, measure).number_or(1) : 1;
}

int clamped(double value) {
  return static_cast<int>(std::clamp(std::round(value), double{INT32_MIN}, double{INT32_MAX}));
}

// What the conversions need of the printer, its font and the screen.
struct Measures {
  double width_mm, height_mm, dpi_x, dpi_y, page_x, page_y, m_width, line;

  Measures() {
    printerFontApply();
    const QPrinter& printer = *page().printer;
    const QFontMetrics metrics(page().painter->font(), &printer);
    width_mm = printer.widthMM();
    height_mm = printer.heightMM();
    dpi_x = printer.logicalDpiX();
    dpi_y = printer.logicalDpiY();
    page_x = clamped(dpi_x * width_mm * kInchesPerMm);
    page_y = clamped(dpi_y * height_mm * kInchesPerMm);
    m_width = metrics.horizontalAdvance('M');
    line = metrics.lineSpacing() + line_spacing();
  }
};

double millimetres(double value, int unit) {
  return unit == kCentimetres ? value * kCentimetre : unit == kInches ? value * kMmPerInch : value;
}

// A quotient whose divisor is 0 answers 0: a line spacing of minus the font's, or a device without a size.
double ratio(double dividend, double divisor) { return divisor == 0 ? 0 : dividend / divisor; }

int resolved_x(double x, int unit) { return Unit2Dpi(x, kAxisX, unit) + page().left_margin + printerLeftMargin(); }
int resolved_y(double y, int unit) { return Unit2Dpi(y, kAxisY, unit) + page().top_margin; }

std::optional<QColor> colour_of(const char* name) {
  if (!name || name[0] != '#') return std::nullopt;
  const QColor colour(QString::fromLatin1(name));
  return colour.isValid() ? std::optional(colour) : std::nullopt;
}

int pen_width(int line_width) { return line_width > 0 ? std::max(Unit2Dpi(line_width, kAxisX, kScreenPixels), 1) : 1; }

// A solid pen of the colour given or black; a background given also fills closed shapes.
void prepare(int line_width, const char* foreground, const char* background, bool closed) {
  QPainter& painter = *page().painter;
  const std::optional<QColor> pen = colour_of(foreground), fill = colour_of(background);
  painter.setPen(QPen(pen.value_or(Qt::black), pen_width(line_width) - 1));
  if (fill) painter.setBackground(*fill);
  painter.setBrush(fill && closed ? QBrush(*fill) : QBrush(Qt::NoBrush));
}

struct Box {
  int x1, y1, x2, y2;
};

// -1 for the first corner means the current position.
Box shape_box(int unit, double y1, double x1, double y2, double x2) {
  return {x1 == -1 ? page().x : resolved_x(x1, unit), y1 == -1 ? page().y : resolved_y(y1, unit), resolved_x(x2, unit),
          resolved_y(y2, unit)};
}

}  // namespace

int Unit2Dpi(double value, char axis, int unit) {
  if (value == 0) return 0;
  if (!is_open()) return -1;
  const Measures m;
  const bool across = axis == kAxisX;
  double dots = 0;
  switch (unit) {
    case kRowsCols: dots = across ? value * m.m_width : value * m.line; break;
    case kScreenPixels:
      if (across) {
        dots = ratio(static_cast<int>(value), cell("colsize")) * m.m_width;
      } else {
        const int screen_dpi = DVGUIDesktopDpi(2);
        dots = m.dpi_y < 1 || screen_dpi < 1 ? value : value * m.dpi_y / screen_dpi;
      }
      break;
    case kMillimetres:
    case kCentimetres:
    case kInches: {
      const double mm = millimetres(value, unit);
      dots = across ? ratio(mm, m.width_mm) * m.page_x : ratio(mm, m.height_mm) * m.page_y;
      break;
    }
    case kDots: dots = value; break;
    default: dots = 0;
  }
  DV_TRACE(kTracePrint,
           "Unit2Dpi() dVal=%f XY=%c unit=%d _iPageWidthPix/HeightPix=%d/%d _iPageWidthMm/HeightMm=%d/%d "
           "_iPageWidthDpi/HeightDpi=%d/%d factor=%f fm.width('M')=%d dRet=%f %s\n",
           value, axis, unit, page().page_width, page().page_height, static_cast<int>(m.width_mm),
           static_cast<int>(m.height_mm), static_cast<int>(m.dpi_x), static_cast<int>(m.dpi_y), ratio(dots, value),
           static_cast<int>(m.m_width), dots, vgsCallstack());
  return static_cast<int>(dots);
}

double Dpi2Unit(int dots, char axis, int unit) {
  if (dots == 0) return 0;
  if (!is_open()) return -1;
  const Measures m;
  const bool across = axis == kAxisX;
  switch (unit) {
    case kRowsCols: return across ? ratio(dots, m.m_width) : ratio(dots, m.line);
    case kScreenPixels: {
      const int screen_dpi = DVGUIDesktopDpi(across ? 1 : 2);
      if (across) return screen_dpi >= 1 && m.dpi_x >= 1 ? ratio(dots, m.m_width) * cell("colsize") : dots;
      return screen_dpi > 0 && m.dpi_y > 0 ? dots * screen_dpi / m.dpi_y : dots;
    }
    case kMillimetres:
    case kCentimetres:
    case kInches: {
      const double mm = across ? ratio(dots * m.width_mm, m.page_x) : ratio(dots * m.height_mm, m.page_y);
      return unit == kCentimetres ? mm / kCentimetre : unit == kInches ? mm * kInchesPerMm : mm;
    }
    case kDots: return dots;
    default: return 0;
  }
}

int printerLeftMargin() {
  const Value printer = is_declared("_oprinter") ? Value(variable("_oprinter")) : Value();
  if (!printer.is_object()) return 0;
  const TemporaryScope temporaries;
  return get(printer, "marginleft").integer_or(0) + send(printer, "guisetmargin").integer_or(0);
}

int printerLineHeight() {
  if (!is_open()) return 0;
  // In screen pixels: the page font as set, not as the painter resolved it for the printer's dots.
  return DVGUIfontHeight(&page().font);
}

int printerFontApply() {
  QFont* changed = printer_font_changed ? printer_font_changed() : nullptr;
  if (!changed) return 0;
  DVGUIprintData_Font(changed);
  return 1;
}

bool DVGUIprintData_Start(const char* output_file) {
  DVGUIprintData_end();
  Page& state = page();
  state.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (output_file && *output_file) {
    state.printer->setOutputFormat(QPrinter::PdfFormat);
    state.printer->setOutputFileName(QString::fromLocal8Bit(output_file));
  }
  state.painter = std::make_unique<QPainter>();
  if (!state.painter->begin(state.printer.get())) {
    qDebug("** DVGUIprintData_Start(): Can't open the printer page for '%s'!", output_file ? output_file : "");
    state.painter.reset();
    state.printer.reset();
    return false;
  }
  state.painter->setFont(state.font);
  state.print_width = state.printer->width();
  state.print_height = state.printer->height();
  const QRect whole = state.printer->pageLayout().fullRectPixels(state.printer->resolution());
  state.page_width = whole.width();
  state.page_height = whole.height();
  state.left_margin = state.top_margin = 0;
  state.foreground.reset();
  state.background.reset();
  state.x = printerLeftMargin();
  state.y = 0;
  state.number = 1;
  return true;
}

bool DVGUIprintData_IsOpen() { return is_open(); }

bool DVGUIprintData_FF() {
  if (!is_open() || !page().printer->newPage()) return false;
  page().x = printerLeftMargin() + page().left_margin;
  page().y = page().top_margin;
  ++page().number;
  return true;
}

void DVGUIprintData_end() {
  Page& state = page();
  if (state.painter && state.painter->isActive()) state.painter->end();
  state.painter.reset();
  state.printer.reset();
  state.number = 0;
}

int DVGUIprintData_PageNumber() { return page().number; }

void DVGUIprintData_Font(QFont* font) {
  page().font = font ? *font : QFont("Courier", kDefaultPoints, QFont::Normal);
  if (is_open()) page().painter->setFont(page().font);
}

void DVGUIprintData_NewLine() {
  if (!is_open()) return;
  printerFontApply();
  page().x = printerLeftMargin() + page().left_margin;
  page().y += Unit2Dpi(printerLineHeight() + line_spacing(), kAxisY, kScreenPixels);
}

void DVGUIprintData_Setpos(int unit, double y, double x) {
  if (!is_open()) return;
  if (unit == kRowsCols) {
    y *= cell("rowsize");
    x *= cell("colsize");
    unit = kScreenPixels;
  }
  page().x = resolved_x(x, unit);
  page().y = resolved_y(y, unit);
}

double DVGUIprintData_Col(int unit) {
  if (!page().printer) return 0;
  return Dpi2Unit(page().x - page().left_margin - printerLeftMargin(), kAxisX, unit);
}

double DVGUIprintData_Row(int unit) {
  if (!page().printer) return 0;
  const int net = page().y - page().top_margin;
  if (unit != kRowsCols) return Dpi2Unit(net, kAxisY, unit);
  return ratio(Dpi2Unit(net, kAxisY, kScreenPixels), cell("rowsize"));
}

double DVGUIprintData_Maxcol(int unit) {
  return Dpi2Unit(page().print_width - printerLeftMargin(), kAxisX, unit) - (unit == kRowsCols ? 1 : 0);
}

double DVGUIprintData_Maxrow(int unit) {
  if (line_spacing() != 0 && unit == kRowsCols && is_open()) {
    return ratio(Dpi2Unit(page().print_height, kAxisY, kScreenPixels), cell("rowsize")) - 1;
  }
  return Dpi2Unit(page().print_height, kAxisY, unit) - 1;
}

int DVGUIprintData_Text(const char* text) { return DVGUIprintData_TextFontColor(text, nullptr, nullptr, nullptr); }

int DVGUIprintData_TextFontColor(const char* text, QFont* font, const char* foreground, const char* background) {
  if (!is_open()) return 0;
  Page& state = page();
  if (kTracePrint.on()) {
    const int net_y = state.y - state.top_margin, net_x = state.x - state.left_margin;
    trace("DVGUIprintData_TextFontColor('%s') y=%d(net=%d)=%dpix x=%d(net=%d)=%dpix colorFg=%s colorBg=%s %s\n",
          text ? text : "", state.y, net_y, static_cast<int>(Dpi2Unit(net_y, kAxisY, kScreenPixels)), state.x, net_x,
          static_cast<int>(Dpi2Unit(net_x, kAxisX, kScreenPixels)), foreground ? foreground : "",
          background ? background : "", vgsCallstack());
  }
  printerFontApply();
  const QString shown = DvGuiFont2String(text, &state.font);
  QPainter& painter = *state.painter;
  painter.setFont(font ? *font : state.font);
  const std::optional<QColor> pen = colour_of(foreground), fill = colour_of(background);
  painter.setPen(pen ? *pen : state.foreground.value_or(Qt::black));
  if (fill || state.background) painter.setBackground(fill ? *fill : *state.background);
  const QFontMetrics metrics(painter.font(), state.printer.get());
  const int width = metrics.horizontalAdvance(shown);
  if (fill) painter.fillRect(QRect(state.x, state.y, width, metrics.height()), *fill);
  painter.drawText(QPoint(state.x, state.y + metrics.ascent()), shown);
  QCoreApplication::processEvents(QEventLoop::AllEvents, kEventsMs);
  if (font) painter.setFont(state.font);
  state.x += width;
  const int pixels = static_cast<int>(Dpi2Unit(width, kAxisX, kScreenPixels));
  if (kTracePrint.on()) {
    const int net_y = state.y - state.top_margin, net_x = state.x - state.left_margin;
    trace(
        "DVGUIprintData_TextFontColor('%s')end ret=%dpix y=%d->%ddot=%.2frows=%dpix | x=%d->%ddot=%.2fcols=%dpix "
        "width=%ddots=%dpix\n",
        text ? text : "", pixels, state.y, net_y, Dpi2Unit(net_y, kAxisY, kRowsCols),
        static_cast<int>(Dpi2Unit(net_y, kAxisY, kScreenPixels)), state.x, net_x, Dpi2Unit(net_x, kAxisX, kRowsCols),
        static_cast<int>(Dpi2Unit(net_x, kAxisX, kScreenPixels)), width, pixels);
  }
  return pixels;
}

void DVGUIprintData_DrawLine(int unit, double y_from, double x_from, double y_to, double x_to, int line_width,
                             const char* foreground, const char* background) {
  if (!is_open()) return;
  const bool here = y_from == -1 && x_from == -1;
  const QPoint from = here ? QPoint(page().x, page().y) : QPoint(resolved_x(x_from, unit), resolved_y(y_from, unit));
  const QPoint to(resolved_x(x_to, unit), resolved_y(y_to, unit));
  DV_TRACE(kTracePrint,
           "DVGUIprintData_DrawLine(unit=%d yFrom=%.2f, xFrom=%.2f, yTo=%.2f, xTo=%.2f, width=%d, colorFg=%s "
           "colorBg=%s) -> y1=%d(net=%d), x1=%d(net=%d), y2=%d(net=%d), x2=%d(net=%d) %s\n",
           unit, y_from, x_from, y_to, x_to, line_width, foreground ? foreground : "", background ? background : "",
           from.y(), from.y() - page().top_margin, from.x(), from.x() - page().left_margin, to.y(),
           to.y() - page().top_margin, to.x(), to.x() - page().left_margin, vgsCallstack());
  prepare(line_width, foreground, background, false);
  page().painter->drawLine(from, to);
  page().x = to.x();
  page().y = to.y();
}

void DVGUIprintData_DrawRect(int unit, double y1, double x1, double y2, double x2, int roundness, int line_width,
                             const char* foreground, const char* background) {
  if (!is_open()) return;
  const int pen = pen_width(line_width);
  Box box{x1 == -1 ? page().x : resolved_x(x1, unit), y1 == -1 ? page().y : resolved_y(y1, unit),
          x2 == -1 ? Unit2Dpi(DVGUIprintData_Maxcol(kDots), kAxisX, kDots) : resolved_x(x2, unit),
          y2 == -1 ? Unit2Dpi(DVGUIprintData_Maxrow(kDots), kAxisY, kDots) : resolved_y(y2, unit)};
  if (box.x1 == 0) box.x1 = pen;
  if (box.y1 == 0) box.y1 = pen;
  if (box.x2 <= box.x1) box.x2 = box.x1 + 1;
  if (box.y2 <= box.y1) box.y2 = box.y1 + 1;
  page().x = box.x2;
  page().y = box.y2;
  prepare(line_width, foreground, background, true);
  const int width = box.x2 - box.x1, height = box.y2 - box.y1;
  DV_TRACE(kTracePrint,
           "DVGUIprintData_DrawRect(unit=%d y1=%.2f, x1=%.2f, y2=%.2f, x2=%.2f, round=%d line=%d) -> y1=%d, x1=%d, "
           "y2=%d, x2=%d w=%d h=%d %s\n",
           unit, y1, x1, y2, x2, roundness, line_width, box.y1, box.x1, box.y2, box.x2, width, height, vgsCallstack());
  if (roundness > 0) {
    const int round = std::min(roundness, 99);
    const int round_x = height < width ? round * height / width : round;
    const int round_y = width < height ? round * width / height : round;
    page().painter->drawRoundedRect(QRect(box.x1, box.y1, width, height), round_x, round_y, Qt::RelativeSize);
  } else {
    page().painter->drawRect(QRect(box.x1, box.y1, width, height));
  }
}

void DVGUIprintData_DrawEllipse(int unit, double y1, double x1, double y2, double x2, int line_width,
                                const char* foreground, const char* background) {
  if (!is_open()) return;
  const Box box = shape_box(unit, y1, x1, y2, x2);
  const int pen = pen_width(line_width);
  const QRect area(box.x1, box.y1, box.x2 + pen - box.x1, box.y2 + pen - box.y1);
  DV_TRACE(kTracePrint,
           "DVGUIprintData_DrawEllipse(unit=%d y1=%.2f, x1=%.2f, y2=%.2f, x2=%.2f, line=%d) -> y1=%d, x1=%d, w=%d h=%d "
           "%s\n",
           unit, y1, x1, y2, x2, line_width, area.y(), area.x(), area.width(), area.height(), vgsCallstack());
  prepare(line_width, foreground, background, true);
  page().painter->drawEllipse(area);
}

void DVGUIprintData_DrawArcPie(int unit, double y1, double x1, double y2, double x2, double start, double span,
                               int line_width, const char* foreground, const char* background, int pie) {
  if (!is_open()) return;
  constexpr int kSixteenths = 16;
  const Box box = shape_box(unit, y1, x1, y2, x2);
  const int pen = pen_width(line_width);
  prepare(line_width, foreground, background, pie != 0);
  const QRect area(box.x1, box.y1, box.x2 + pen - box.x1, box.y2 + pen - box.y1);
  DV_TRACE(
      kTracePrint,
      "DVGUIprintData_DrawArcPie(unit=%d y1=%.2f, x1=%.2f, y2=%.2f, x2=%.2f, arc=%.2f,%.2f line=%d) -> y1=%d x1=%d "
      "w=%d h=%d %s\n",
      unit, y1, x1, y2, x2, start, span, line_width, area.y(), area.x(), area.width(), area.height(), vgsCallstack());
  const int from = static_cast<int>(start * kSixteenths), length = static_cast<int>(span * kSixteenths);
  pie != 0 ? page().painter->drawPie(area, from, length) : page().painter->drawArc(area, from, length);
}

void DVGUIprintData_DrawPolygon(int unit, int count, int* coordinates, int open, int line_width, const char* foreground,
                                const char* background) {
  if (!is_open() || !coordinates || count < 2) return;
  QPolygon points;
  int largest_x = 0, largest_y = 0, least_x = 0, least_y = 0;  // the least start at 0, as the trace has them
  for (int i = 0; i + 1 < count; i += 2) {
    coordinates[i] = resolved_x(coordinates[i], unit);
    coordinates[i + 1] = resolved_y(coordinates[i + 1], unit);
    largest_x = std::max(largest_x, coordinates[i]);
    largest_y = std::max(largest_y, coordinates[i + 1]);
    least_x = std::min(least_x, coordinates[i]);
    least_y = std::min(least_y, coordinates[i + 1]);
    points << QPoint(coordinates[i], coordinates[i + 1]);
  }
  DV_TRACE(kTracePrint, "DVGUIprintData_DrawPolygon(unit=%d xMin=%d yMin=%d xMax=%d yMax=%d line=%d) %s\n", unit,
           least_x, least_y, largest_x, largest_y, line_width, vgsCallstack());
  page().x = largest_x;
  page().y = largest_y;
  prepare(line_width, foreground, background, open == 0);
  open != 0 ? page().painter->drawPolyline(points) : page().painter->drawPolygon(points);
}

namespace {

// The file as named when it opens, else where the runtime's search finds it; empty when neither.
QString image_path(const char* data) {
  const std::string name(std::string_view(data).substr(0, kImageNameMost));
  if (QFile named(QString::fromLocal8Bit(name.c_str())); named.open(QIODevice::ReadOnly)) return named.fileName();
  const FoundFile found = open_fil_search(name);
  return found ? QString::fromLocal8Bit(found.path.c_str()) : QString();
}

QImage image_of(int mode, const char* data, int length, const char* format) {
  const char* kind = format && *format ? format : nullptr;
  QImage image;
  if (mode == kImageFile) {
    const QString path = image_path(data);
    if (!path.isEmpty()) image.load(path, kind);
  } else if (mode == kImageData && length > 0) {
    image.loadFromData(reinterpret_cast<const uchar*>(data), length, kind);
  }
  return image;
}

// The size that fits the image into the box, keeping its proportions.
QSize fitted(QSize image, int box_width, int box_height) {
  const int iw = image.width(), ih = image.height();
  if (box_width > 0 && box_height <= 0) return {box_width, static_cast<int>(std::lround(1.0 * ih * box_width / iw))};
  if (box_height > 0 && box_width <= 0) return {static_cast<int>(std::lround(1.0 * iw * box_height / ih)), box_height};
  if (box_width <= 0) return image;
  const int c = box_height * iw / ih, d = box_width * ih / iw;
  if (box_width >= c && box_height < d) return {c, box_height};
  if (box_width < c && box_height >= d) return {box_width, d};
  return box_width * d < box_height * c ? QSize(c, box_height) : QSize(box_width, d);
}

// Unscaled, the size is the image's, with a frame's pixel on an axis with a box size, at most that size.
QSize clipped(QSize image, int box_width, int box_height, bool framed) {
  const int extra = framed ? 1 : 0;
  return {box_width > 0 ? std::min(image.width() + extra, box_width) : image.width(),
          box_height > 0 ? std::min(image.height() + extra, box_height) : image.height()};
}

int stepped_y(int y, int height, int step, int ascent) {
  if (height <= 0 || step == kStepNone) return y;
  if (step == kStepHalf) return static_cast<int>(y + height * 0.5 - ascent);
  return step == kStepToBaseLine ? y + height - ascent : y + height;
}

int stepped_x(int x, int width, int step) {
  if (width <= 0 || step == kStepNone) return x;
  return step == kStepHalf ? x + width / 2 : x + width;
}

}  // namespace

void showImage(int x, int y, int box_width, int box_height, const QImage& image, int scale, int frame, int* width,
               int* height) {
  const bool fit = scale == 1;
  const QSize size =
      fit ? fitted(image.size(), box_width, box_height) : clipped(image.size(), box_width, box_height, frame == 1);
  QPainter& painter = *page().painter;
  painter.drawImage(QPoint(x, y), fit ? image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image);
  if (frame == 1) {
    const int pixel = std::max(Unit2Dpi(1, kAxisX, kScreenPixels), 1);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(x - pixel, y - pixel, size.width() + 2 * pixel, size.height() + 2 * pixel));
  }
  *width = size.isValid() ? size.width() : -1;
  *height = size.isValid() ? size.height() : -1;
  DV_TRACE(kTracePrint, "showImage(x=%d y=%d w=%d h=%d scale=%d) width=%d height=%d %s\n", x, y, box_width, box_height,
           scale, *width, *height, vgsCallstack());
}

int DVGUIprintData_DrawImage(int mode, int unit, double y1, double x1, double y2, double x2, const char* data,
                             int length, int scale, int frame, const char* format, int vertical_step,
                             int horizontal_step) {
  if (!is_open() || !data || !*data) return 0;
  Page& state = page();
  state.x = resolved_x(x1, unit);
  state.y = resolved_y(y1, unit);
  const int bottom = y2 >= 0 ? resolved_y(y2, unit) : 0, right = x2 >= 0 ? resolved_x(x2, unit) : 0;
  const int box_height = bottom > state.y ? bottom - state.y + 1 : 0;
  const int box_width = right > state.x ? right - state.x + 1 : 0;
  DV_TRACE(kTracePrint,
           "DVGUIprintData_DrawImage(imode=%d unit=%d, y1=%.2f x1=%.2f y2=%.2f x2=%.2f iscale=%d) "
           "cFileData=%s %s\n",
           mode, unit, y1, x1, y2, x2, scale, mode == kImageFile ? data : "(data)", vgsCallstack());
  printerFontApply();
  const QImage image = image_of(mode, data, length, format);
  if (image.isNull()) return 0;
  int width = -1, height = -1;
  showImage(state.x, state.y, box_width, box_height, image, scale, frame, &width, &height);
  const int ascent = QFontMetrics(state.painter->font(), state.printer.get()).ascent();
  state.x = stepped_x(state.x, width, horizontal_step);
  state.y = stepped_y(state.y, height, vertical_step, ascent);
  return 1;
}

}  // namespace dv
