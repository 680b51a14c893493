// The browse over a two-dimensional array: its skip, top and bottom functions, and its reader TBRHANDLER(), which
// appends a row past the last one.
#include "forms/browse/browse.h"
#include "forms/browse/readers/browse_reading.h"
#include "forms/browse/readers/cell_editor.h"

namespace dv::browse {
namespace {

// The browse and its array, or false after the error that names the function.
bool has_rows(Value browse, const char* function) {
  if (browse.is_object() && browse.is_a("_tbrowse") && browse[kUserArray].size() > 0) return true;
  vgs_rte(Err::missing_property, std::string(function) + " requires 2-dim array,;assign via oTbr:UserArray");
  return false;
}

// The first row, blanked by the type of each element: the template of a new row.
Value blank_row(Value rows) {
  const Value row = call("aclone", rows[1]);
  for (Var element : row.elements()) {
    const std::string type(call("valtype", element).text_or(""));
    if (type == "C") element = call("space", call("len", element));
    if (type == "N") element = 0;
    if (type == "L") element = false;
    if (type == "D") element = call("ctod", "");
  }
  return row;
}

class ArrayReading : public BrowseReading {
 public:
  using BrowseReading::BrowseReading;

 private:
  int current_record() const override { return object()[kUserArrayRow].integer_or(0); }
  bool edits_on_double_click() const override { return false; }
  void edit(bool appended) override { edit_cell(object(), CellSource::array, appended); }

  void append(bool with_edit) override {
    const Value browse = object();
    const Value rows = browse[kUserArray];
    if (!rows.is_array()) return;
    rows.append(blank_row(rows));
    put(browse, "updated", true);
    send(browse, "gobottom");
    send(browse, "refreshall");
    send(browse, "forcestable");
    if (const Value on_update = get(browse, "onupdate"); on_update.is_block()) eval(on_update, browse, kAppended);
    if (with_edit) edit(true);
  }
};

}  // namespace

// TBRARRSKIP(nSkip, oBrowse): the rows moved, negative upwards.
DV_BUILTIN(tbrarrskip) {
  const Value browse = args[1];
  if (!has_rows(browse, "TbrArrSkip()")) return {};
  if (browse[kUserArrayRow].integer_or(0) < 1) browse[kUserArrayRow] = 1;
  const int before = browse[kUserArrayRow].integer(), n = args.integer_or(0, 0), last = browse[kUserArray].size();
  int row = before + n;
  if (n > 0) row = std::min(row, last);
  if (n < 0) row = std::max(row, 1);
  browse[kUserArrayRow] = row;
  return row - before;
}

// TBRARRTOP(oBrowse), TBRARRBOTTOM(oBrowse): to the first or last row, which `selectedro` also takes.
DV_BUILTIN(tbrarrtop) {
  const Value browse = args[0];
  if (!has_rows(browse, "TbrArrTop()")) return 0;
  browse[kUserArrayRow] = 1;
  browse[kSelectedRow] = 1;
  return 1;
}

DV_BUILTIN(tbrarrbottom) {
  const Value browse = args[0];
  if (!has_rows(browse, "TbrArrBottom()")) return 0;
  const int last = browse[kUserArray].size();
  browse[kUserArrayRow] = last;
  browse[kSelectedRow] = last;
  return last;
}

// TBRHANDLER(oBrowse)
DV_PROCEDURE(tbrhandler) {
  ArrayReading(frame.args[0]).run();
  return {};
}

}  // namespace dv::browse
