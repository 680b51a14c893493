// The terminal column class, and the browses over an array and over the current work area.
#include "terminal/browse/engine.h"

namespace dv::browse {
namespace {

// The cell of an array browse: element `icolpos` of the current row of the browse's array.
Value array_cell(Block& b) {
  const Value column = b.captured(0), value = b.param(0);
  const Value browse = column[kParent];
  if (!browse.is_object()) return {};
  const Value rows = browse[kUserArray];
  const int row = browse[kUserArrayRow].integer_or(0), position = column[kPosition].integer_or(0);
  if (rows.size() == 0 || row == 0 || position == 0) return {};
  Var cell = rows[row][position];
  if (value.is_nil()) return cell;
  cell = value;
  return cell;
}

Value column_init(Method& m) {
  put(m.self, "defcolor", array_of(1, 2));
  put(m.self, "heading", m.args[1]);
  m.self[Ivar("lreadonly")] = false;
  if (m.args[2].is_logical() && m.args[2].logical()) {
    m.self[kBlock] = make_block({.parameters = 1, .name = "tbcolumn:arraycell"}, array_cell, m.self);
  } else {
    put(m.self, "block", m.args[2]);
  }
  return m.self;
}

}  // namespace

DV_CLASS(_tTbColumn, _ttbcolumnnew) {
  c.parent("_TbColumn").public_name("tbcolumn");
  c.method("init", column_init, 2);
}

namespace {

Value block_of(BlockBody body, int parameters, const char* name) {
  return make_block({.parameters = parameters, .name = name}, body);
}

Value array_bottom(Block& b) { return call("tbrarrbottom", b.param(0)); }
Value array_top(Block& b) { return call("tbrarrtop", b.param(0)); }
Value array_skip(Block& b) { return call("tbrarrskip", b.param(0), b.param(1)); }
Value array_reader(Block& b) { return call("tbrhandler", b.param(0)); }
Value table_bottom(Block&) { return call("dbgobottom"); }
Value table_top(Block&) { return call("dbgotop"); }
Value table_skip(Block& b) { return call("__tbroskip", b.param(0)); }
Value table_reader(Block& b) { return call("tbrdbhandl", b.param(0)); }

Value new_browse(Args args) { return call_with("_ttbrowsenew", args.first(4)); }

}  // namespace

// _T_TBROWAR(nTop, nLeft, nBottom, nRight, ..., aArray): a browse over a two-dimensional array, the tenth argument.
DV_BUILTIN(_t_tbrowar) {
  const Value browse = new_browse(args);
  if (args[9].is_array()) put(browse, "userarray", args[9]);
  put(browse, "userarrayp", 1);
  put(browse, "gobottombl", block_of(array_bottom, 1, "tbrowse:gobottom"));
  put(browse, "gotopblock", block_of(array_top, 1, "tbrowse:gotop"));
  put(browse, "skipblock", block_of(array_skip, 2, "tbrowse:skip"));
  put(browse, "handler", block_of(array_reader, 1, "tbrowse:handler"));
  send(browse, "setkeydef", true);
  return browse;
}

// _T_TBROWDB(nTop, nLeft, nBottom, nRight): a browse over the current work area.
DV_BUILTIN(_t_tbrowdb) {
  const Value browse = new_browse(args);
  put(browse, "gobottombl", block_of(table_bottom, 1, "tbrowse:gobottom"));
  put(browse, "gotopblock", block_of(table_top, 1, "tbrowse:gotop"));
  put(browse, "skipblock", block_of(table_skip, 2, "tbrowse:skip"));
  put(browse, "handler", block_of(table_reader, 1, "tbrowse:handler"));
  send(browse, "setkeydef", true);
  return browse;
}

// __TBROSKIP(nSkip): the records that the current work area moved. A skip of 0 only reads the record again; only a
// move forward from a record can end on the end-of-file position, which is then taken back.
DV_BUILTIN(__tbroskip) {
  const int n = args.integer_or(0, 0);
  const bool on_record = !call("eof").is_true();
  const int moved = call("dbskip", n).integer_or(0);
  if (n == 0 || !call("eof").is_true()) return moved;
  if (n > 0 && on_record) {
    call("dbskip", -1);
    return moved - 1;
  }
  return moved;
}

}  // namespace dv::browse
