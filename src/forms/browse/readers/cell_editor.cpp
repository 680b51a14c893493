#include "forms/browse/readers/cell_editor.h"

#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "core/settings.h"
#include "core/status.h"
#include "forms/browse/browse.h"
#include "forms/browse/record_lock.h"

namespace dv::browse {
namespace {

constexpr const char* kReadOnlyMark = "Read-Only";
constexpr int kMarkRow = 0, kMarkColumn = 50;
constexpr double kMarkSeconds = 2;
constexpr int kMemoMargin = 2, kSmallestMemoSpan = 3;
constexpr int kCursorSetting = static_cast<int>(Set::cursor), kPixelSetting = static_cast<int>(Set::pixel);
enum GlobalSetting : int { kSingleFrame = 13 };
enum Edge : int { kTop, kLeft, kBottom, kRight, kEdges };

// VALTYPE(), which would see a memo as the text that passing it copies out.
Value type_of(Value v) { return v.type() == Type::memo ? Value("M") : call("valtype", v); }

Value unit() { return call("_stdunitpi", Value(), false, false); }

void write_at(int row, int column, Value text) {
  call("devpos", row, column, unit());
  call("devout", text);
}

// With no argument the copy, with one the copy after assigning it.
Value copy_access(Block& b) {
  if (b.args.count() > 0) b.captured(0) = b.param(0);
  return b.captured(0);
}

Value destroy(Block& b) { return send(b.param(0), "destroy"); }

struct Region {
  int edge[kEdges];
};

Region memo_region(Value browse, Value column) {
  if (const Value rect = get(column, "memopos"); rect.is_object()) {
    return {{get(rect, "top").integer_or(0), get(rect, "left").integer_or(0), get(rect, "bottom").integer_or(0),
             get(rect, "right").integer_or(0)}};
  }
  Region r{{get(browse, "ntop").integer_or(0) + kMemoMargin, get(browse, "nleft").integer_or(0) + kMemoMargin,
            get(browse, "nbottom").integer_or(0) - kMemoMargin, get(browse, "nright").integer_or(0) - kMemoMargin}};
  if (r.edge[kBottom] - r.edge[kTop] <= kSmallestMemoSpan) {
    r.edge[kTop] = 1;
    r.edge[kBottom] = call("maxrow").integer_or(0) - 1;
  }
  if (r.edge[kRight] - r.edge[kLeft] <= kSmallestMemoSpan) {
    r.edge[kLeft] = 1;
    r.edge[kRight] = call("maxcol").integer_or(0) - 1;
  }
  return r;
}

void move_edges(Region& r, int by) {
  r.edge[kTop] += by, r.edge[kLeft] += by, r.edge[kBottom] -= by, r.edge[kRight] -= by;
}

void edit_memo(Value browse, Value column, Var copy, bool read_only) {
  Region r = memo_region(browse, column);
  const bool framed = call("appiomode").text_or("") == "T";
  Held saved;
  if (framed) {
    saved = call("savescreen", r.edge[kTop], r.edge[kLeft], r.edge[kBottom], r.edge[kRight]);
    call("dispbox", r.edge[kTop], r.edge[kLeft], r.edge[kBottom], r.edge[kRight], call("_globsetti", kSingleFrame, ""),
         Value(), unit());
    move_edges(r, 1);
  }
  const Value nil;
  copy = call("memoedit", copy, r.edge[kTop], r.edge[kLeft], r.edge[kBottom], r.edge[kRight], !read_only, nil, nil, nil,
              nil, nil, nil, nil, false, nil, true);
  if (framed) {
    move_edges(r, -1);
    call("restscreen", r.edge[kTop], r.edge[kLeft], r.edge[kBottom], r.edge[kRight], saved);
  }
}

// A GET over the cell: with the column's picture; a text wider than the browse scrolls from the browse's left edge.
void edit_with_get(Value browse, Value column, Value block, int n, int row, int col, const Value& type) {
  const int width = send(browse, "colwidth", n).integer_or(0);
  if (gui_mode()) {
    const int visible = send(browse, "colvisiblewidth").integer_or(width);
    if (width > visible) col = std::max(get(browse, "nleft").integer_or(0), col - width + visible);
  }
  Value picture = get(column, "picture");
  if (picture.is_empty()) {
    const int span = get(browse, "nright").integer_or(0) - get(browse, "nleft").integer_or(0);
    if (type.text() == "C" && width > span) {
      picture = "@S" + std::to_string(span);
      col = get(browse, "nleft").integer_or(0);
    } else {
      picture = Value();
    }
  }
  const Value nil;
  const Value get_list = make_array();
  const Value field =
      call("_dvget_", row, col, "data", block, picture, nil, nil, nil, unit(), nil, col, nil, nil, nil, false);
  get_list.append(field);
  send(field, "display");
  call("readmodal", get_list, false, nil, nil, nil, nil, nil, nil);
  call("aeval", get_list, make_block({.parameters = 1}, destroy));
  get_list.resize(0);
  // Destroying the GET blanked the cell; the browse shows it again as it was drawn.
  send(browse, "invalidate");
}

// Writes the copy back. A table that others share has the record locked first; a refused lock or write changes
// nothing and reports nothing.
bool write_back(Value browse, CellSource source, Value block, Value copy) {
  if (source == CellSource::array) {
    eval(block, copy);
    send(browse, "refreshcurrent");
    return true;
  }
  RecordLock lock;
  if (!lock.held()) return false;
  vgs_lastRte = Err::none;
  eval(block, copy);
  if (vgs_lastRte != Err::none) return false;
  lock.release();
  send(browse, "refreshall");
  return true;
}

}  // namespace

void edit_cell(Value browse, CellSource source, bool appended) {
  const TemporaryScope temporaries;
  const Held pixels(call("set", kPixelSetting, false)), cursor(call("set", kCursorSetting, 1));
  // The cursor marks the cell only once the browse is stable.
  if (!get(browse, "stable").is_true()) send(browse, "forcestable");
  const Held row(call("row")), col(call("col"));

  const Value n = get(browse, "colpos");
  const Value column = send(browse, "getcolumn", n);
  const Value block = get(column, "block");
  Held copy(eval(block));
  const Value cell = make_block({.parameters = 1, .name = "tbrowse:celleditor"}, copy_access, copy);
  const bool read_only = get(browse, "readonly").is_true() || get(column, "readonly").is_true();
  const Held mouse(get(browse, "enablemous"));
  put(browse, "enablemous", false);

  if (read_only) write_at(kMarkRow, kMarkColumn, kReadOnlyMark);
  const Held type(type_of(eval_with(block, {})));
  const bool memo = source == CellSource::table && type.text() == "M";
  if (memo) {
    edit_memo(browse, column, copy, read_only);
  } else if (!read_only) {
    edit_with_get(browse, column, cell, n.integer_or(0), row.integer_or(0), col.integer_or(0), type);
  }

  bool changed = false;
  if (call("lastkey").integer_or(0) != key::escape && !read_only && write_back(browse, source, block, copy)) {
    put(browse, "updated", true);
    changed = true;
  }
  if (read_only) {
    if (!memo) call("inkey", kMarkSeconds);
    write_at(kMarkRow, kMarkColumn, call("space", call("strlen2spa", kReadOnlyMark)));
  }
  if (const Value on_update = get(browse, "onupdate"); changed && on_update.is_block()) {
    eval(on_update, browse, appended ? kEditedAfterAppend : kEdited);
  }
  put(browse, "enablemous", mouse);
  call("set", kCursorSetting, cursor);
  call("setpos", row, col);
  call("set", kPixelSetting, pixels);
}

}  // namespace dv::browse
