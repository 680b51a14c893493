// The class `_gTbColumn`, which TBCOLUMNNEW makes in GUI mode: a column that keeps its data block, heading, width and
// colours, and whose native column asks the block for the text of the cell under the data cursor.
#include <string>

#include "forms/browse/browse.h"
#include "gui/classes/browse/gui_browse.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/classes/support/native.h"

namespace dv::gui_browse {
namespace {

using namespace browse;

DvGuiTBrowseCol* native_column(Value column) { return native_pointer<DvGuiTBrowseCol>(column[kNativeColumn]); }

QColor* colour_handle(Value entry, int which) { return native_pointer<QColor>(entry[which]); }

enum ColourEntry : int { kForegroundHandle = 2, kBackgroundHandle = 3 };
enum DefaultColour : int { kOrdinaryColour = 1, kCurrentColour = 2 };

// The pair of the browse's GUI colours that the column's default colours name for an ordinary or the current cell;
// nothing when either is missing.
void take_colours(Value column, int which, QColor** fg, QColor** bg) {
  const Value chosen = get(column, "guidefcolo");
  const Value browse = column[kParent];
  if (chosen.size() < which || !browse.is_object()) return;
  const Value pairs = browse[kGuiColours];
  const int n = chosen[which].integer_or(0);
  if (!pairs.is_array() || n < 1 || n > pairs.size() || !pairs[n].is_array()) return;
  *fg = colour_handle(pairs[n], kForegroundHandle);
  *bg = colour_handle(pairs[n], kBackgroundHandle);
}

// The cell's text, as the column's picture shows the block's value, and its colours. Painting never calls this: the
// grid asks while it stands on the row, with the event pump held off.
char* cell_text(void* self, int mode, QColor** normal_fg, QColor** normal_bg, QFont**, QColor** current_fg,
                QColor** current_bg, QColor**, QColor**) {
  static std::string text;
  const Value column(static_cast<DVvar*>(self));
  if (!column.is_object()) return nullptr;
  const TemporaryScope temporaries;
  take_colours(column, mode == kFetchHighlighted ? kCurrentColour : kOrdinaryColour, normal_fg, normal_bg);
  if (mode == kFetchAll) take_colours(column, kCurrentColour, current_fg, current_bg);
  const Value block = column[kBlock];
  if (!block.is_block()) return nullptr;
  const Value value = eval(block);
  const Value picture = column[kPicture];
  text = call("transform", value, picture.is_text() ? picture : Value("")).string();
  return text.data();
}

Value init(Method& m) {
  put(m.self, "defcolor", array_of(1, 2));
  put(m.self, "heading", m.args[1]);
  m.self[Ivar("lreadonly")] = false;
  put(m.self, "block", m.args[2]);
  DVvar* weak = weak_record(m.self);
  m.self[kWeakSelf] = native_value(weak);
  const std::string heading(m.self[kHeading].text_or(""));
  DvGuiTBrowseCol* native = DVGUITBColumnConstruct(heading.c_str(), 0, weak, cell_text);
  m.self[kNativeColumn] = native_value(native);
  return m.self;
}

Value assign_heading(Method& m) {
  m.inherited();
  const std::string heading(m.self[kHeading].text_or(""));
  DVGUITBColumnSetHeader(native_column(m.self), heading.c_str());
  return m.args[1];
}

// A width in characters becomes the native column's width in pixels of the application font's cells.
Value assign_width(Method& m) {
  m.inherited();
  const int characters = m.self[kWidth].integer_or(0);
  if (characters > 0) DVGUITBColumnWidth(native_column(m.self), characters * gui_io::cell_size().width);
  return m.args[1];
}

// The native column leaves a grid that still shows it before it goes.
Value axit(Method& m) {
  DVGUITBColumnDestruct(native_column(m.self));
  m.self[kNativeColumn] = 0;
  forget_weak_record(native_pointer<DVvar>(m.self[kWeakSelf]));
  m.self[kWeakSelf] = 0;
  return {};
}

}  // namespace

DvGuiTBrowseCol* column_handle(Value column) { return native_column(column); }

DV_CLASS(_gTbColumn, _gtbcolumnnew) {
  c.parent("_TbColumn").public_name("tbcolumn");
  c.variable(kNativeColumn).variable(kWeakSelf);
  c.method("init", init, 2).method("axit", axit).assign("heading", assign_heading).assign("width", assign_width);
}

}  // namespace dv::gui_browse
