// Drawing on the screens, their saved regions, colours, key collection, the INKEY timer and the mouse, the functions
// on widgets made for controls, and bitmaps, as plain functions. A window id that names no live screen (0 is the
// current one) makes each do nothing and answer its failure value, as do all of them while there is no main window.
#pragma once

#include "gui/layer/flat/main_window.h"

class QColor;
class QFont;

namespace dv {

class DvGuiBitmap;

// Drawing. Rectangles given by corners include both; colours by name count only with a leading "#".
int DVGUIRefreshScreen(int window_id, int mode);
int DVGUIDrawTextPlain(int window_id, const char* text, int x, int y, QFont* font, QColor* foreground,
                       QColor* background);  // the width drawn
int DVGUIWindowTextHeight(int window_id);
void DVGUIDrawLinePlain(int window_id, int x1, int y1, int x2, int y2, int line_width, QColor* colour, int pen);
void DVGUIDrawEllipse(int window_id, int x1, int y1, int x2, int y2, int line_width, const char* foreground,
                      const char* background, int* end_x, int* end_y);
void DVGUIDrawArc(int window_id, int x1, int y1, int x2, int y2, double start_degrees, double span_degrees,
                  int line_width, const char* foreground, const char* background, int pie, int* end_x, int* end_y);
void DVGUIDrawPolygon(int window_id, int count, const int* coordinates, int open, int line_width,
                      const char* foreground, const char* background);
bool DVGUIDrawRectangle(int window_id, int x1, int y1, int x2, int y2, int line_width, int roundness,
                        const char* foreground, const char* background);
bool DVGUIDrawPanel(int window_id, int x, int y, int width, int height, int sunken, int line_width, int fill,
                    QColor* colour);
bool DVGUIDrawRect(int window_id, int x, int y, int width, int height, int line_width, int fill, QColor* colour);
bool DVGUIShowImageFile(int window_id, int x, int y, int width, int height, const char* file_name, const char* format,
                        int scale, int frame);
bool DVGUIShowImageStream(int window_id, int x, int y, int width, int height, const void* data, int length,
                          const char* format, int scale, int frame);
void DvGuiScreen_scrollMove(int window_id, int x, int y, int width, int height, int dx, int dy);
void DVGUIResizeImage(int window_id, int width, int height);
void DVGUIAdjustImageSize(int window_id, int width, int height);
int DVGUIGetImageWidth(int window_id);
int DVGUIGetImageHeight(int window_id);

// Saved regions, by ids unique within their screen. A region carries a link count for the values that share it.
int DVGUISaveScreenRegion(int window_id, int x, int y, int width, int height, int compress);
bool DVGUIClearScreenRegion(int window_id, int x, int y, int width, int height, int scroll, int delete_widgets);
bool DVGUIRestoreScreenRegion(int window_id, int region_id);
bool DVGUIRestoreScreenRegionTo(int window_id, int region_id, int x, int y, int width, int height);
// The stream of the rectangle, which the caller frees with free(); null when it cannot be written. Format 1 PNG, 2
// BMP, 3 XBM, 4 XPM, 5 PNM, 6 JPEG, 7 GIF (which has no writer); negative: the picture without the header.
char* DVGUISaveScreenRegionToStream(int window_id, int x, int y, int width, int height, int format, int quality,
                                    int* length);
// The new region id when save >= 0, else 0; -1 when the bytes hold no picture (the screen is then untouched).
int DVGUIRestoreScreenRegionFromStream(int window_id, int save, int x, int y, int width, int height, const void* data,
                                       int length);
// A saved region as a stream, which the caller frees with free(), and a stream as a new saved region that is not
// drawn: the value of a screen variable as text and back. Null or -1 when there is no region or no picture.
char* DVGUISavedRegionToStream(int window_id, int region_id, int* length);
int DVGUISavedRegionFromStream(int window_id, const void* data, int length);
bool DVGUIRemoveSavedScreenRegion(int window_id, int region_id);
int DVGUIsavedRegionLinks(int window_id, int region_id, int change);  // the count after the change
const void* DVGUIsavedRegionPtr(int window_id, int region_id);

// Colours, owned by the caller.
QColor* DVGUIColorInitRgb(int red, int green, int blue);
void DVGUIColorDelete(QColor* colour);
int DVGUITextWidth(QFont* font, const char* text);

// Keys, the INKEY timer and the mouse. The collect mode is a set of INKEY event-mask bits:
enum CollectBits : int {
  kCollectMove = 1,
  kCollectLeftDown = 2,
  kCollectLeftUp = 4,
  kCollectRightDown = 8,
  kCollectRightUp = 16,
  kCollectMiddleDown = 32,
  kCollectMiddleUp = 64,
  kCollectKeyboard = 128,
  kCollectWheel = 256,
  kCollectLockKeys = 512,
};

bool DVGUIStartCollectKeys(int collect_mode, int window_id);
bool DVGUIStopCollectKeys(int window_id);
// Clears *wait_flag after the time. The screen forgets the flag when the timer stops, the wait ends or it closes.
void DVGUIinkeyStartTimer(int window_id, int milliseconds, int* wait_flag);
void DVGUIinkeyStopTimer(int window_id, int* wait_flag);
int DVGUImouseX(int window_id);
int DVGUImouseY(int window_id);
int DVGUImouseAppX();
int DVGUImouseAppY();
int DVGUIMouseTrap(int window_id, int action);  // > 0 on, 0 off, < 0 only reads; the state before
int DVGUIMouseTrapApp(int, int action);
// Sets the INKEY status bits of Scroll Lock, Caps Lock and Num Lock from the keyboard.
void DvGuiSyncLockKeys();

// Widgets made for controls, by handle.
bool DvGuiQWidget_SetNeedKeys(WidgetHandle widget, int flag);
bool DvGuiQWidget_NeedKeys(WidgetHandle widget);
void DvGuiQWidget_Delete(WidgetHandle widget);
bool DvGuiQWidget_Show(WidgetHandle widget);
bool DvGuiQWidget_HasFocus(WidgetHandle widget);
bool DvGuiQWidget_SetFocus(WidgetHandle widget, int flag);
void DvGuiQWidget_SetToolTip(WidgetHandle widget, const char* text);
long DvGuiQWidget_Handle(WidgetHandle widget);  // the native window, 0 for none
void DvGuiQWidget_Move(WidgetHandle widget, int x, int y);
int DvGuiQWidget_X(WidgetHandle widget);
int DvGuiQWidget_Y(WidgetHandle widget);

// Bitmaps for the list boxes; null when the file holds no picture.
DvGuiBitmap* DvGuiBitmap_Load(const char* file_name, int use_cache);
void DvGuiBitmap_Delete(DvGuiBitmap* bitmap);

}  // namespace dv
