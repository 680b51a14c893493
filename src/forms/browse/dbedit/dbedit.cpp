// DBEDIT(): its arguments, the browse and the calls that run.
#include "forms/browse/dbedit/dbedit.h"

#include <algorithm>
#include <vector>

#include "core/eval/evaluator.h"
#include "core/runtime.h"
#include "core/status.h"
#include "forms/browse/dbedit/columns.h"

namespace dv::dbedit {
namespace {

enum Argument : int {
  kTop,
  kLeft,
  kBottom,
  kRight,
  kColumns,
  kUserFunction,
  kPictures,
  kHeadings,
  kHeadSeps,
  kColSeps,
  kFootSeps,
  kFootings,
  kFor,
  kWhile,
  kLimit,
  kUnused,
  kEdit,
  kAppend,
  kDelete,
};

std::vector<DbEdit*> running;
int last_id = 0;

// Also the state that the blocks reach.
class Running : Pinned {
 public:
  explicit Running(DbEdit& edit) {
    edit.id = ++last_id;
    running.push_back(&edit);
  }
  ~Running() { running.pop_back(); }
};

Value skip_block_body(Block& b) {
  DbEdit* edit = running_edit(b.captured(0).integer());
  return edit ? skip_dbedit(*edit, b.param(0).integer_or(0)) : 0;
}
Value top_block_body(Block& b) {
  DbEdit* edit = running_edit(b.captured(0).integer());
  return edit ? my_go_top(*edit) : false;
}
Value bottom_block_body(Block& b) {
  DbEdit* edit = running_edit(b.captured(0).integer());
  return edit ? my_go_bottom(*edit) : false;
}

Value user_function_of(Value given, const DbEdit& edit) {
  if (given.is_block()) return given;
  if (given.is_text()) {
    return make_block(
        {.parameters = 3}, [](Block& b) -> Value { return call_with(b.captured(0).text(), b.args); },
        substituted(given.text()));
  }
  if (edit.field_editing || edit.append_switch) {
    return make_block({.parameters = 3}, [](Block& b) -> Value { return call_with("_dbeditudf", b.args); });
  }
  return {};
}

// A condition given as an expression is compiled once.
Value condition_of(Value given) {
  if (!given.is_text()) return given;
  return exp_eval("{||" + std::string(given.text()) + "}");
}

int edge(Value given, int most) {
  const int number = given.integer_or(0);
  return number > 0 ? std::min(number, most) : most;
}

bool is_logical_or_nil(Value value) { return value.is_nil() || value.is_logical(); }

struct Window {
  int top, left, bottom, right;
};

// Each column names the browse as its parent while the browse holds the column. The call's browse is its own, so at
// the end the columns let go of it, and neither keeps the other alive.
void let_go_of_columns(Value browse) {
  const int columns = get(browse, "colcount").integer_or(0);
  for (int i = 1; i <= columns; ++i) send(send(browse, "getcolumn", i), "parent", Value(), true);
}

void run(Frame& frame, DbEdit& edit) {
  Args args = frame.args;
  std::vector<Value> given(kDelete + 1);
  for (int i = 0; i <= kDelete; ++i) given[i] = args[i];
  for (const int numeric : {kTop, kLeft, kBottom, kRight, kLimit}) {
    if (args.has(numeric) && !args.is_numeric(numeric)) given[numeric] = frame.param(numeric, Type::number);
  }
  const Window window{std::max(given[kTop].integer_or(0), 0), std::max(given[kLeft].integer_or(0), 0),
                      edge(given[kBottom], call("maxrow").integer()), edge(given[kRight], call("maxcol").integer())};
  if (window.top >= window.bottom) {
    raise_dbedit_error(313, "Wrong type/value of parameter 1 or 3");
    return;
  }
  if (window.left >= window.right) {
    raise_dbedit_error(313, "Wrong type/value of parameter 2 or 4");
    return;
  }
  if ((args[kUserFunction].is_logical() || args[kUserFunction].is_array()) && is_logical_or_nil(args[kPictures]) &&
      is_logical_or_nil(args[kHeadings])) {
    given[kEdit] = args[kUserFunction], given[kAppend] = args[kPictures], given[kDelete] = args[kHeadings];
    for (int i = kUserFunction; i <= kUnused; ++i) given[i] = Value();
  }
  for (const int condition : {kFor, kWhile}) {
    const Value value = given[condition];
    if (!value.is_nil() && !value.is_text() && !value.is_block()) {
      raise_dbedit_error(313, "Wrong type/value of parameter 13 or 14");
      return;
    }
  }
  if (given[kLimit].integer_or(0) > 0) edit.limit = given[kLimit].integer();
  edit.for_condition = condition_of(given[kFor]);
  edit.while_condition = condition_of(given[kWhile]);

  const std::vector<ColumnText> texts = column_texts(given[kColumns]);
  // Columns named as a text or an array must leave one; the fields of a table without any end DBEDIT() silently.
  if (texts.empty()) {
    const Value columns = given[kColumns];
    if ((columns.is_text() && !columns.text().empty()) || columns.is_array()) {
      raise_dbedit_error(313, "Wrong type/value of parameter 5");
    }
    return;
  }
  const Value xedit = given[kEdit];
  edit.field_editing = xedit.is_true();
  const int listed = std::min(static_cast<int>(texts.size()), xedit.size());
  for (int i = 1; i <= listed; ++i) edit.field_editing |= xedit[i].is_logical();
  edit.append_switch = given[kAppend].logical_or(false);
  edit.delete_switch = given[kDelete].logical_or(false);
  edit.can_edit = edit.field_editing;
  edit.user_function = user_function_of(given[kUserFunction], edit);

  const Value browse = edit.browse = call("tbrowsedb", window.top, window.left, window.bottom, window.right);
  if (!browse.is_object()) return;
  const ScopeExit let_go([&] { without_break([&] { let_go_of_columns(browse); }); });
  if (edit.has_scope()) {
    put(browse, "gotopblock", make_block(top_block_body, edit.id));
    put(browse, "gobottombl", make_block(bottom_block_body, edit.id));
  }
  put(browse, "skipblock", make_block({.parameters = 2}, skip_block_body, edit.id));
  if (xedit.is_logical()) put(browse, "readonly", !xedit.logical());

  const ColumnLists lists{texts,           given[kPictures], given[kHeadings], given[kHeadSeps],
                          given[kColSeps], given[kFootSeps], given[kFootings], xedit};
  if (!add_columns(edit, lists)) return;
  finish_setup(edit, given[kHeadSeps], given[kColSeps], given[kFootSeps]);
  run_key_loop(edit);
}

}  // namespace

DbEdit* running_edit(int id) {
  for (DbEdit* edit : running) {
    if (edit->id == id) return edit;
  }
  return nullptr;
}

DbEdit* edit_of_browse(Value browse) {
  for (auto edit = running.rbegin(); edit != running.rend(); ++edit) {
    if ((*edit)->browse.is_object() && equals((*edit)->browse, browse)) return *edit;
  }
  return nullptr;
}

// DBEDIT([nTop], [nLeft], [nBottom], [nRight], [xColumns], [xUserFunc], [xPictures], [xHeadings], [xHeadSeps],
//        [xColSeps], [xFootSeps], [xFootings], [xFor], [xWhile], [nLimit], [x], [xEdit], [lAppend], [lDelete])
// DBEDIT([nTop], [nLeft], [nBottom], [nRight], [xColumns], xEdit, [lAppend], [lDelete])
DV_PROCEDURE(dbedit) {
  const Held row(call("row")), col(call("col"));
  if (!gui_mode() && !terminal_mode()) {
    call("_rt_error", static_cast<int>(Err::developer_warning), "DbEdit() is not available in basic mode");
    return {};
  }
  if (!call("used").is_true()) {
    return raise_dbedit_error(322, "No open database in area " + call("ltrim", call("str", call("select"))).string());
  }
  DbEdit edit;
  const Running registered(edit);
  edit.start_record = call("recno").integer();
  edit.start_count = call("lastrec").integer();
  edit.table_read_only = get(call("dbobject"), "readonly").is_true();
  run(frame, edit);
  call("setpos", row, col);
  return {};
}

}  // namespace dv::dbedit
