// The class `_tTBrowse`: the browse of terminal mode. It keeps its columns and a copy of what it drew, and draws
// through the engine of this folder.
#include "core/trace/trace.h"
#include "terminal/browse/engine.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/screen_values.h"

namespace dv::browse {
namespace {

constexpr int kSavedEdges = 4;
enum SavedRegion : int { kSavedTop = 1, kSavedLeft, kSavedBottom, kSavedRight, kSavedScreen, kSavedSize = 5 };

bool is_terminal_column(Value column) { return column.is_object() && column.is_a("_ttbcolumn"); }

Value saved_region(Tb tb) {
  const Value region = array_of(tb.top(), tb.left(), tb.bottom(), tb.right(), Value());
  region[kSavedScreen] = call("savescreen", tb.top(), tb.left(), tb.bottom(), tb.right());
  return region;
}

void restore_region(Value region) {
  if (region.size() != kSavedSize) return;
  call("restscreen", region[kSavedTop], region[kSavedLeft], region[kSavedBottom], region[kSavedRight],
       region[kSavedScreen]);
}

Value init(Method& m) {
  const Tb tb{m.self};
  CellWindow& window = require_screen("TBrowseNew()");
  m.self[kGuiColours] = make_array();
  m.self[kColours] = call("setcolor");
  tb.set(kRowPos, 1);
  tb.set(kColPos, 1);
  m.self[kColSep] = " ";
  tb.set(kLeftVisible, 1);
  tb.set(kFirstColumn, 1);
  tb.set_flag(kAutoLite, true);
  tb.set_flag(kColSepEof, true);
  set_svar(m.self[kCopyWindow], CellWindow(CellRect::at({}, window.rows(), window.cols())));
  tb.set(kBottom, window.rows() - 1);
  tb.set(kRight, window.cols() - 1);
  const Ivar edges[kSavedEdges] = {kTop, kLeft, kBottom, kRight};
  for (int i = 0; i < kSavedEdges; ++i) {
    if (m.args.is_numeric(i + 1)) m.self[edges[i]] = m.args[i + 1].integer();
  }
  // The corners are held to the screen, which the browse cannot draw beyond.
  const CellRect area = held_to_screen({tb(kTop), tb(kLeft), tb(kBottom), tb(kRight)});
  const int held[kSavedEdges] = {area.top, area.left, area.bottom, area.right};
  for (int i = 0; i < kSavedEdges; ++i) tb.set(edges[i], held[i]);
  tb.set(kRowCount, 1 + tb.bottom() - tb.top());
  tb.set(kState, kRedrawAll);
  for (const Ivar v : {kRectTop, kRectLeft, kRectFgColour, kRectBgColour, kSelectedColumn, kSelectedRow}) tb.set(v, 0);
  tb.set(kRectBottom, -1);
  tb.set(kRectRight, -1);
  tb.set_flag(kCanAppendFlag, true);
  tb.set_flag(kReadOnly, false);
  m.self[kSelectedValue] = Value();
  m.self[kStyles] = array_of(true, true, false, false);
  if (tb.top() >= 0 && tb.left() >= 0 && tb.bottom() > 0 && tb.right() > 0) m.self[kInitSave] = saved_region(tb);
  return m.self;
}

void take_in(Tb tb, Value column, int position) {
  send(column, "parent", tb.self, true);
  send(column, "_colpos", position, true);
}

void let_go(Value column) {
  send(column, "parent", Value(), true);
  send(column, "_colpos", 0, true);
}

void renumber(Tb tb) {
  tb.set(kColCount, tb.self[kColumns].size());
  for (int i = 1; i <= tb.columns(); ++i) send(tb.self[kColumns][i], "_colpos", i, true);
}

bool in_use(Value column, const char* text) {
  if (!send(column, "parent").is_object()) return false;
  vgs_rte(Err::already_declared, text);
  return true;
}

Value add_column(Method& m) {
  const Tb tb{m.self};
  const Value column = m.args[1];
  if (!is_terminal_column(column)) {
    vgs_rte(Err::argument_type, "Tb:AddColumn() TbColumn object required");
  } else if (!in_use(column, "Tb:AddColumn() TbColumn object already in use")) {
    send(column, "parent", m.self, true);
    m.self[kColumns].append(column);
    tb.set(kColCount, m.self[kColumns].size());
    send(column, "_colpos", tb.columns(), true);
    request(tb, kRedrawAll);
  }
  return m.self;
}

bool is_position(Value n, int last) { return n.is_numeric() && n.number() >= 1 && n.number() <= last; }

Value insert_column(Method& m) {
  const Tb tb{m.self};
  const Value n = m.args[1], column = m.args[2];
  if (!is_position(n, tb.columns() + 1)) {
    vgs_rte(Err::argument_value, "Tb:InsColumn() 1st param out of range");
  } else if (!is_terminal_column(column)) {
    vgs_rte(Err::argument_type, "Tb:InsColumn() 2nd param must be TbColumn object");
  } else if (!in_use(column, "Tb:InsColumn() TbColumn object already in use")) {
    if (n.integer() == tb.columns() + 1) return send(m.self, "addcolumn", column);
    send(column, "parent", m.self, true);
    m.self[kColumns].resize(tb.columns() + 1);
    call("ains", m.self[kColumns], n);
    m.self[kColumns][n.integer()] = column;
    renumber(tb);
    request(tb, kRedrawAll);
  }
  return m.self;
}

Value delete_column(Method& m) {
  const Tb tb{m.self};
  const Value n = m.args[1];
  if (!is_position(n, tb.columns())) {
    vgs_rte(Err::argument_value, "Tb:DelColumn() param out of range");
    return {};
  }
  const Value column = snapshot(m.self[kColumns][n.integer()]);
  let_go(column);
  call("adel", m.self[kColumns], n);
  m.self[kColumns].resize(m.self[kColumns].size() - 1);
  renumber(tb);
  request(tb, kRedrawAll);
  return column;
}

// The column replaced is let go as `delcolumn` lets go, and the new one must be free, as `addcolumn` wants it.
Value set_column(Method& m) {
  const Tb tb{m.self};
  const Value n = m.args[1], column = m.args[2];
  if (!is_position(n, tb.columns())) {
    vgs_rte(Err::argument_value, "Tb:SetColumn() 1st param out of range");
  } else if (!is_terminal_column(column)) {
    vgs_rte(Err::argument_type, "Tb:SetColumn() 2nd param must be TbColumn object");
  } else if (const Value old = snapshot(m.self[kColumns][n.integer()]); !old.is_same(column)) {
    if (in_use(column, "Tb:SetColumn() TbColumn object already in use")) return column;
    let_go(old);
    take_in(tb, column, n.integer());
    m.self[kColumns][n.integer()] = column;
    request(tb, kRedrawAll);
  }
  return column;
}

Value hide(Method& m) {
  m.self[kHideSave] = saved_region({m.self});
  restore_region(m.self[kInitSave]);
  return m.self;
}

Value show(Method& m) {
  restore_region(m.self[kHideSave]);
  return m.self;
}

Value hit_test(Method&) {
  vgs_rte(Err::developer_warning, "Tbrowse:HitTest() is unsupported yet in terminal mode");
  return 0;
}

Value mouse_on(Method&) {
  if (is_declared("_omouse") && variable("_omouse").is_object() && get(variable("_omouse"), "devwarning").is_true()) {
    vgs_rte(Err::developer_warning, "Tbrowse:MouseOn() is unsupported in terminal mode");
  }
  return false;
}

Value row_count(Method& m) {
  const Tb tb{m.self};
  tb.set(kRowCount, data_rows(tb));
  return m.self[kRowCount];
}

}  // namespace

DV_CLASS(_tTBrowse, _ttbrowsenew) {
  c.parent("_TBrowse").public_name("tbrowse");
  c.method("init", init, 4)
      .method("addcolumn", add_column, 1)
      .method("inscolumn", insert_column, 2)
      .method("delcolumn", delete_column, 1)
      .method("setcolumn", set_column, 2)
      .method("hide", hide)
      .method("show", show)
      .method("hittest", hit_test, 3)
      .method("mouseon", mouse_on, 1)
      .access("rowcount", row_count);
  define_vertical(c);
  define_drawing_members(c);
  define_horizontal(c);
}

}  // namespace dv::browse
