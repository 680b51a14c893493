// Drawing a Get, and keeping the cursor inside the part of the buffer that its field shows.
#include "builtins/picture/picture.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "forms/get/engine.h"
#include "forms/get/variable.h"
#include "io/base/std_io.h"
#include "io/console/device.h"

namespace dv {
namespace {

using namespace get_ivar;

void draw(Get self, std::string text, Ivar color, bool secret) {
  last_get_end_column = self.column() + static_cast<double>(text.size());
  if (secret) std::fill_n(text.begin(), right_trimmed(text).size(), '*');
  dvi_devout(self.row(), self.column(), text, snapshot(self[color]), kUnitNone);
}

bool has_glyphs(const EditBuffer& buffer) {
  return flags.multibyte && is_text(buffer.type) &&
         std::ranges::any_of(buffer.text, [](unsigned char byte) { return dvi_g_glyphbyte(byte, GlyphByte::lead); });
}

void show_buffer(Get self) {
  const ScopedValue mode(sgflag, FormatMode::get_buffer);
  const EditBuffer buffer = self.buffer();
  const int width = dvi_g_display_width(self, buffer.size());
  const int first = std::min(self.count_of(kFirstShown), buffer.size() - width);
  if (has_glyphs(buffer)) draw(self, std::string(width, ' '), kFocusColor, false);
  draw(self, buffer.text.substr(first, width), kFocusColor, self.is(kPassword));
}

// The whole text is shown where a short template would hide some of it.
void widen_to_variable(Get self, Value value, PicturedText& shown) {
  if (self.count_of(kScrollWidth) == 0) self[kScrollWidth] = shown.options.scroll_width;
  const std::string_view own = value.text_or("");
  if (self.count_of(kScrollWidth) == 0 && shown.text.size() < own.size()) shown.text = own;
}

void show_value(Get self, Value value, bool is_current) {
  const ScopedValue mode(sgflag, FormatMode::get_display);
  PicturedText shown = dvi_picture(value, self.text_of(kPicture));
  dvi_g_display_width(self, static_cast<int>(shown.text.size()));
  if (is_current) widen_to_variable(self, value, shown);
  const int room = truncate_to_int(send(std_io(), "maxcol", false).number_or(0) - self.column());
  draw(self, shown.text.substr(0, std::max(room, 1)), kColors, shown.options.password || self.is(kPassword));
}

// After scrolling. In a field of even width the cursor stands right of the middle.
int columns_before_cursor(int width) {
  if (width <= 2) return 0;
  return width % 2 == 0 ? width / 2 + 1 : width / 2;
}

}  // namespace

void dvi_g_display(Get self, Showing what, const char* caller) {
  const bool focused = self.is(kHasFocus);
  DV_TRACE(kTraceGet, "dvi_g_display() %s mode=%d focus=%d\n", caller, static_cast<int>(what), focused);
  if (focused && what != Showing::variable) {
    show_buffer(self);
  } else if (what == Showing::buffer) {
    show_value(self, snapshot(self[kOriginal]), false);
  } else {
    show_value(self, dvi_g_getvalue(self, caller).value_or(Value()), true);
  }
}

int dvi_g_display_width(Get self, int length) {
  const int scroll_width = self.count_of(kScrollWidth);
  int width = scroll_width > 0 ? std::min(scroll_width, length) : length;
  if (!gui_mode()) {
    const double room = std_io()[stdio::kMaxColumn].number_or(0) - truncate_to_int(self.column());
    width = static_cast<int>(std::clamp<double>(room, 0, width));
  }
  self[kShownWidth] = width;
  if (self.count_of(kFirstShown) > length) self[kFirstShown] = std::max(length - 1, 0);
  DV_TRACE(kTraceGet, "dvi_g_display_width() length=%d width=%d\n", length, width);
  return width;
}

bool dvi_g_setnewpos(Get self, int pos, Scrolling scrolling) {
  self[kPosition] = pos;
  self[kTypeOut] = self[kClear] = false;
  const int length = self.buffer().size(), width = dvi_g_display_width(self, length);
  const int first = self.count_of(kFirstShown);
  DV_TRACE(kTraceGet, "dvi_g_setnewpos() pos=%d offset=%d\n", pos, first);
  if (width == length) return false;

  const int centred = std::clamp(pos - columns_before_cursor(width), 0, length - width);
  const bool in_view = pos > first && pos < first + width - 1;
  if (centred == first || (in_view && scrolling == Scrolling::when_needed)) return false;
  self[kFirstShown] = centred;
  return true;
}

void dvi_g_setcursor(Get self) {
  const double column = self.column() + self.position() - self.count_of(kFirstShown);
  DV_TRACE(kTraceGet, "dvi_g_setcursor() row=%.2f col=%.2f\n", self.row(), column);
  dvi_setcursor(self.row(), column, kUnitNone);
}

void dvi_g_set1steditable(Get self) {
  const EditBuffer buffer = self.buffer();
  const int first = buffer.editable_from(self.position());
  DV_TRACE(kTraceGet, "dvi_g_set1steditable() pos=%d\n", first);
  if (first != self.position() && buffer.holds(first)) self[kFirstShown] = first;
  dvi_g_setcursor(self);
}

}  // namespace dv
