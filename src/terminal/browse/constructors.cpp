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

Value array_bottom(Block& b) { return call("tbrarrbottom", b.param(0)); }
Value array_top(Block& b) { return call("tbrarrtop", b.param(0)); }
Value array_skip(Block& b) { return call("tbrarrskip", b.param(0), b.param(1)); }
Value array_reader(Block& b) { return call("tbrhandler", b.param(0)); }
Value table_bottom(Block&) { return call("dbgobottom"); }
Value table_top(Block&) { return call("dbgotop"); }
Value table_skip(Block& b) { return call("__tbroskip", b.param(0)); }
Value table_reader(Block& b) { return call("tbrdbhandl", b.param(0)); }

// The data source of a browse, as its blocks, and the reader that runs it.
struct Source {
  BlockBody bottom, top, skip, reader;
};
constexpr Source kArraySource{array_bottom, array_top, array_skip, array_reader};
constexpr Source kTableSource{table_bottom, table_top, table_skip, table_reader};

Value browse_over(Args args, const Source& source) {
  const Value browse = call_with("_ttbrowsenew", args.first(4));
  put(browse, "gobottombl", make_block({.parameters = 1, .name = "tbrowse:gobottom"}, source.bottom));
  put(browse, "gotopblock", make_block({.parameters = 1, .name = "tbrowse:gotop"}, source.top));
  put(browse, "skipblock", make_block({.parameters = 2, .name = "tbrowse:skip"}, source.skip));
  put(browse, "handler", make_block({.parameters = 1, .name = "tbrowse:handler"}, source.reader));
  send(browse, "setkeydef", true);
  return browse;
}

}  // namespace

bool reads_work_area(Tb tb) { return runs_body(tb.self[kHandler], table_reader); }

// _T_TBROWAR(nTop, nLeft, nBottom, nRight, ..., aArray): a browse over a two-dimensional array, the tenth argument.
DV_BUILTIN(_t_tbrowar) {
  const Value browse = browse_over(args, kArraySource);
  if (args[9].is_array()) put(browse, "userarray", args[9]);
  put(browse, "userarrayp", 1);
  return browse;
}

// _T_TBROWDB(nTop, nLeft, nBottom, nRight): a browse over the current work area.
DV_BUILTIN(_t_tbrowdb) { return browse_over(args, kTableSource); }

// __TBROSKIP(nSkip): the records that the current work area moved, which are the rows the browse moves. It steps a
// record at a time, since what a skip that meets the end counts differs where records are hidden, and a row counted
// but not moved makes the browse write another record than it shows. A skip of 0 only reads the record again. A step
// that runs onto the end-of-file position or past the first record goes back to the record it left, unless the walk
// began at the end, since a skip the other way would reach another record where the one it left is hidden.
DV_BUILTIN(__tbroskip) {
  const int n = args.integer_or(0, 0);
  if (n == 0 || call("eof").is_true()) return call("dbskip", n);
  const int step = n > 0 ? 1 : -1;
  int moved = 0;
  while (moved != n) {
    const Value from = call("recno");
    const Value skipped = call("dbskip", step);
    if (!skipped.is_numeric()) return moved == 0 ? skipped : Value(moved);
    if ((step > 0 ? call("eof") : call("bof")).is_true()) {
      if (call("recno") != from) call("dbgoto", from);
      break;
    }
    moved += step;
  }
  return moved;
}

}  // namespace dv::browse
