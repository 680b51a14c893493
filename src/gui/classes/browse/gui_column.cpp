// The class `_gTbColumn`, which TBCOLUMNNEW makes in GUI mode: a column that keeps its data block, heading, width and
// colours, and whose native column asks the block for the text of the cell under the data cursor.
#include <string>

#include "forms/browse/browse.h"
#include "gui/classes/browse/gui_browse.h"

namespace dv::gui_browse {
namespace {

using namespace browse;

DvGuiTBrowseCol* native_column(Value column) {
  return reinterpret_cast<DvGuiTBrowseCol*>(static_cast<uintptr_t>(column[kNativeColumn].number_or(0)));
}

// The cell's text, as the column's picture shows the block's value. Painting never calls this: the grid asks while
// it stands on the row, with the event pump held off.
char* cell_text(void* self, int, QColor**, QColor**, QFont**, QColor**, QColor**, QColor**, QColor**) {
  static std::string text;
  const Value column(static_cast<DVvar*>(self));
  if (!column.is_object()) return nullptr;
  const TemporaryScope temporaries;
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
  m.self[kWeakSelf] = static_cast<double>(reinterpret_cast<uintptr_t>(weak));
  const std::string heading(m.self[kHeading].text_or(""));
  DvGuiTBrowseCol* native = DVGUITBColumnConstruct(heading.c_str(), 0, weak, cell_text);
  m.self[kNativeColumn] = static_cast<double>(reinterpret_cast<uintptr_t>(native));
  return m.self;
}

Value assign_heading(Method& m) {
  m.inherited();
  const std::string heading(m.self[kHeading].text_or(""));
  DVGUITBColumnSetHeader(native_column(m.self), heading.c_str());
  return m.args[1];
}

// The native column leaves a grid that still shows it before it goes.
Value axit(Method& m) {
  DVGUITBColumnDestruct(native_column(m.self));
  m.self[kNativeColumn] = 0;
  forget_weak_record(reinterpret_cast<DVvar*>(static_cast<uintptr_t>(m.self[kWeakSelf].number_or(0))));
  m.self[kWeakSelf] = 0;
  return {};
}

}  // namespace

DvGuiTBrowseCol* column_handle(Value column) { return native_column(column); }

DV_CLASS(_gTbColumn, _gtbcolumnnew) {
  c.parent("_TbColumn").public_name("tbcolumn");
  c.variable(kNativeColumn).variable(kWeakSelf);
  c.method("init", init, 2).method("axit", axit).assign("heading", assign_heading);
}

}  // namespace dv::gui_browse
