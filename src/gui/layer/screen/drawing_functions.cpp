// The plain functions that draw on a screen and keep its saved regions; each resolves its window id first.
#include "core/runtime.h"
#include "gui/layer/flat/screen.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/saved_region.h"
#include "gui/layer/screen/screen.h"

namespace dv {
namespace {

constexpr TraceBits kTraceDrawing = mask1(0x400);

// Runs the action on the screen of the id, or answers the failure value.
template <class Result, class Action>
Result on_screen(int window_id, const char* name, Result failure, Action action) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, name);
  return screen ? action(*screen) : failure;
}

template <class Action>
void on_screen(int window_id, const char* name, Action action) {
  if (DvGuiScreen* screen = getDvGuiScreenPtr(window_id, name)) action(*screen);
}

}  // namespace

int DVGUIRefreshScreen(int window_id, int mode) {
  if (window_id == 0) window_id = DVGUICurrentWindowId();
  if (kTraceDrawing.on()) {
    trace("DVGUIRefreshScreen() dvGuiMainWin=%p ", static_cast<void*>(dvGuiMainWin.data()));
    if (dvGuiMainWin)
      trace("handle=%d =%p", static_cast<int>(dvGuiMainWin->winId()), reinterpret_cast<void*>(dvGuiMainWin->winId()));
    trace("\n");
  }
  return on_screen(window_id, "DVGUIRefreshScreen", 0,
                   [mode](DvGuiScreen& s) { return static_cast<int>(s.refreshWidget(mode)); });
}

int DVGUIDrawTextPlain(int window_id, const char* text, int x, int y, QFont* font, QColor* foreground,
                       QColor* background) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DVGUIDrawTextPlain");
  DV_TRACE(kTraceDrawing, "DVGUIDrawTextPlain(win=%d x=%d y=%d txt='%s') scr=%p \n", window_id, x, y, text ? text : "",
           static_cast<void*>(screen));
  return screen ? screen->drawText(x, y, text, font, foreground, background) : 0;
}

int DVGUIWindowTextHeight(int window_id) {
  return on_screen(window_id, "DVGUIWindowTextHeight", 0, [](DvGuiScreen& s) { return s.lastTextRect().height(); });
}

void DVGUIDrawLinePlain(int window_id, int x1, int y1, int x2, int y2, int line_width, QColor* colour, int) {
  on_screen(window_id, "DVGUIDrawLinePlain", [&](DvGuiScreen& s) { s.drawLine(x1, y1, x2, y2, line_width, colour); });
}

void DVGUIDrawEllipse(int window_id, int x1, int y1, int x2, int y2, int line_width, const char* foreground,
                      const char* background, int* end_x, int* end_y) {
  on_screen(window_id, "DVGUIDrawEllipse",
            [&](DvGuiScreen& s) { s.drawEllipse(x1, y1, x2, y2, line_width, foreground, background, end_x, end_y); });
}

void DVGUIDrawArc(int window_id, int x1, int y1, int x2, int y2, double start_degrees, double span_degrees,
                  int line_width, const char* foreground, const char* background, int pie, int* end_x, int* end_y) {
  on_screen(window_id, "DVGUIDrawArc", [&](DvGuiScreen& s) {
    s.drawArcPie(x1, y1, x2, y2, start_degrees, span_degrees, line_width, foreground, background, pie != 0, end_x,
                 end_y);
  });
}

void DVGUIDrawPolygon(int window_id, int count, const int* coordinates, int open, int line_width,
                      const char* foreground, const char* background) {
  on_screen(window_id, "DVGUIDrawPolygon",
            [&](DvGuiScreen& s) { s.drawPolygon(count, coordinates, open != 0, line_width, foreground, background); });
}

// The flat order puts the line width before the roundness; the screen's is the other way round.
bool DVGUIDrawRectangle(int window_id, int x1, int y1, int x2, int y2, int line_width, int roundness,
                        const char* foreground, const char* background) {
  return on_screen(window_id, "DVGUIDrawRectangle", false, [&](DvGuiScreen& s) {
    s.drawRectangle(x1, y1, x2, y2, roundness, line_width, foreground, background);
    return true;
  });
}

bool DVGUIDrawPanel(int window_id, int x, int y, int width, int height, int sunken, int line_width, int fill,
                    QColor* colour) {
  return on_screen(window_id, "DVGUIDrawPanel", false, [&](DvGuiScreen& s) {
    s.drawPanel(x, y, width, height, sunken != 0, line_width, fill != 0, colour);
    return true;
  });
}

bool DVGUIDrawRect(int window_id, int x, int y, int width, int height, int line_width, int fill, QColor* colour) {
  return on_screen(window_id, "DVGUIDrawRect", false, [&](DvGuiScreen& s) {
    s.drawRect(x, y, width, height, line_width, fill != 0, colour);
    return true;
  });
}

bool DVGUIShowImageFile(int window_id, int x, int y, int width, int height, const char* file_name, const char* format,
                        int scale, int frame) {
  return on_screen(window_id, "DVGUIShowImageFile", false, [&](DvGuiScreen& s) {
    return s.showImageFile(x, y, width, height, file_name, format, scale != 0, frame);
  });
}

bool DVGUIShowImageStream(int window_id, int x, int y, int width, int height, const void* data, int length,
                          const char* format, int scale, int frame) {
  if (length < 0) return false;
  return on_screen(window_id, "DVGUIShowImageStream", false, [&](DvGuiScreen& s) {
    return s.showImageStream(x, y, width, height, static_cast<const unsigned char*>(data),
                             static_cast<unsigned>(length), format, scale != 0, frame);
  });
}

void DvGuiScreen_scrollMove(int window_id, int x, int y, int width, int height, int dx, int dy) {
  on_screen(window_id, "DvGuiScreen_scrollMove", [&](DvGuiScreen& s) { s.scrollMove(x, y, width, height, dx, dy); });
}

void DVGUIResizeImage(int window_id, int width, int height) {
  on_screen(window_id, "DVGUIResizeImage", [&](DvGuiScreen& s) { s.resizeImage(width, height); });
}

void DVGUIAdjustImageSize(int window_id, int width, int height) {
  on_screen(window_id, "DVGUIAdjustImageSize", [&](DvGuiScreen& s) {
    const QSize visible = s.viewport()->size();
    s.resize(2 * width - visible.width(), 2 * height - visible.height());
    s.resizeImage(width, height);
  });
}

int DVGUIGetImageWidth(int window_id) {
  return on_screen(window_id, "DVGUIGetImageWidth", -1, [](DvGuiScreen& s) { return s.imageWidth(); });
}

int DVGUIGetImageHeight(int window_id) {
  return on_screen(window_id, "DVGUIGetImageHeight", -1, [](DvGuiScreen& s) { return s.imageHeight(); });
}

int DVGUISaveScreenRegion(int window_id, int x, int y, int width, int height, int compress) {
  return on_screen(window_id, "DVGUISaveScreenRegion", -1,
                   [&](DvGuiScreen& s) { return s.saveRegion(x, y, width, height, compress); });
}

bool DVGUIClearScreenRegion(int window_id, int x, int y, int width, int height, int scroll, int delete_widgets) {
  return on_screen(window_id, "DVGUIClearScreenRegion", false, [&](DvGuiScreen& s) {
    s.clearArea(x, y, width, height, false, scroll != 0, delete_widgets != 0);
    return true;
  });
}

bool DVGUIRestoreScreenRegion(int window_id, int region_id) {
  return on_screen(window_id, "DVGUIRestoreScreenRegion", false,
                   [&](DvGuiScreen& s) { return s.restoreRegion(region_id); });
}

bool DVGUIRestoreScreenRegionTo(int window_id, int region_id, int x, int y, int width, int height) {
  return on_screen(window_id, "DVGUIRestoreScreenRegionTo", false,
                   [&](DvGuiScreen& s) { return s.restoreRegionTo(region_id, x, y, width, height); });
}

char* DVGUISaveScreenRegionToStream(int window_id, int x, int y, int width, int height, int format, int quality,
                                    int* length) {
  if (length) *length = 0;
  return on_screen(window_id, "DVGUISaveScreenRegionToStream", static_cast<char*>(nullptr),
                   [&](DvGuiScreen& s) { return s.saveRegionToStream(x, y, width, height, format, quality, length); });
}

int DVGUIRestoreScreenRegionFromStream(int window_id, int save, int x, int y, int width, int height, const void* data,
                                       int length) {
  return on_screen(window_id, "DVGUIRestoreScreenRegionFromStream", -1, [&](DvGuiScreen& s) {
    return s.restoreRegionFromStream(save, x, y, width, height, static_cast<const char*>(data), length);
  });
}

bool DVGUIRemoveSavedScreenRegion(int window_id, int region_id) {
  return on_screen(window_id, "DVGUIRemoveSavedScreenRegion", false,
                   [&](DvGuiScreen& s) { return s.removeRegion(region_id); });
}

int DVGUIsavedRegionLinks(int window_id, int region_id, int change) {
  return on_screen(window_id, "DVGUIsavedRegionLinks", -1,
                   [&](DvGuiScreen& s) { return s.savedRegionLinks(region_id, change); });
}

const void* DVGUIsavedRegionPtr(int window_id, int region_id) {
  return on_screen(window_id, "DVGUIsavedRegionPtr", static_cast<const void*>(nullptr),
                   [&](DvGuiScreen& s) { return static_cast<const void*>(s.regionPtr(region_id)); });
}

}  // namespace dv
