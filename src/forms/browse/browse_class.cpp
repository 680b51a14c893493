// The class `_TBrowse`: the state of a table browse, whatever draws it. Navigation, stabilisation and drawing belong
// to the subclass of the i/o mode; here they only say so.
#include "core/operator/unary.h"
#include "core/status.h"
#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

constexpr int kUnmarkedExitState = -9;

void abstract_failure(std::string_view label) {
  vgs_rte(Err::warning, "_Tbrowse:" + std::string(label) +
                            ": cannot use basic class,;use re-implemented property of _tTbrowse or _gTbrowse");
}

// A member that only a subclass can perform: it answers self, or NIL where `answer_nil`.
Body abstract(const char* label, bool answer_nil = false) {
  return [label, answer_nil](Method& m) -> Value {
    abstract_failure(label);
    return answer_nil ? Value() : m.self;
  };
}

Body not_supported(const char* text) {
  return [text](Method& m) -> Value {
    vgs_rte(Err::developer_warning, text);
    return m.self;
  };
}

// Stabilises until `stabilize` answers true. A browse that cannot stabilise (no skip block, no columns) says so with
// an error; the first failed step ends the loop in place of spinning for ever.
Value force_stable(Method& m) {
  for (Loop step;; step.release_temporaries()) {
    vgs_lastRte = Err::none;
    const Value stable = send(m.self, "stabilize");
    if (!stable.is_logical()) {
      csnotu(stable);  // the operator's own error
      break;
    }
    if (stable.logical() || vgs_lastRte != Err::none) break;
  }
  return m.self;
}

Value exec(Method& m) {
  send(m.self, "show");
  if (const Value handler = m.self[kHandler]; handler.is_block()) {
    eval(handler, m.self);
  } else {
    vgs_rte(Err::developer_warning, "Handler UDF is not assigned to :Handler block");
  }
  return m.self;
}

Value column_count(Value self) { return get(self, "colcount"); }

Value get_column(Method& m) {
  const Value n = m.args[1];
  if (!n.is_numeric() || n.number() < 1 || n.number() > column_count(m.self).number()) {
    vgs_rte(Err::argument_value, "Tb:GetColumn() param out of range");
    return {};
  }
  const Value entry = m.self[kColumns][n.integer()];
  return entry.is_array() ? entry[1] : entry;
}

// row(x), col(x): the cursor position; only the GUI passes the argument on.
template <const char* kFunction>
Value position(Method& m) {
  return gui_mode() ? call(Name(std::string_view(kFunction)), m.args[1]) : call(Name(std::string_view(kFunction)));
}
constexpr char kRow[] = "row", kCol[] = "col";

void define_variables(Class& c) {
  for (const Ivar v : {kRectBgColour, kRectBottom, kRectFgColour, kRectLeft,    kRectRight, kRectTop,     kFirstColumn,
                       kOldRow,       kState,      kDataRow,      kTop,         kBottom,    kLeft,        kRight,
                       kColAdjust,    kColCount,   kColPos,       kUpdateCount, kFreeze,    kLeftVisible, kLineCursor,
                       kRightVisible, kRowCount,   kRowPos,       kUsers}) {
    c.variable(v, Type::integer);
  }
  for (const Ivar v : {Ivar("istablemod"), Ivar("itbrid")}) c.variable(v, Type::integer);
  for (const Ivar v : {kGuiColours, kFontSpec, kColumns, Ivar("apfontinte"), kKeys, kStyles})
    c.variable(v, Type::array);
  for (const Ivar v : {kBorder, kColours, kColSep, kFootSep, kHeadSep, kMessage, kToolTip}) c.variable(v, Type::text);
  for (const Ivar v : {kCanAppendFlag, kColSepEof, kDataChanged, kGuiGrid, kHitBottom, kHitTop, kVisible, kMouseOn,
                       kReadOnly, Ivar("lresizeabl"), Ivar("lsetptr"), kStable, kTrim}) {
    c.variable(v, Type::logical);
  }
  for (const Ivar v : {kRefreshInterval, kTimeout}) c.variable(v, Type::number);
  for (const Ivar v : {kCopyWindow, kHideSave, kInitSave, kDataChangeBlock, kGoBottomBlock, kGoTopBlock, kHandler,
                       kSkipBlock, Ivar("_oextra1"), Ivar("_oextra2")}) {
    c.variable(v);
  }
  for (const Ivar v : {kAutoLite, kCanAppend, Ivar("candelete"), Ivar("canedit"), Ivar("devwarning"),
                       Ivar("displdelet"), Ivar("displmessa"), kIncrementalSearch, Ivar("typeout"), kUpdated}) {
    c.exported(v, Type::logical);
  }
  for (const Ivar v : {kSelectedColumn, kSelectedRecord, kSelectedRow, kUserArrayRow}) c.exported(v, Type::integer);
  c.exported(kExitState, Type::integer, kUnmarkedExitState);
  c.exported(Ivar("name"), Type::text).exported(Ivar("subscript"), Type::array).exported(kUserArray, Type::array);
  for (const Ivar v :
       {Ivar("_var_ptr"), Ivar("block"), Ivar("cargo"), Ivar("errvalbloc"), kGetEnabled, Ivar("getskip"),
        Ivar("guialign"), Ivar("guicappict"), Ivar("guicaption"), Ivar("guicol"), Ivar("onclickact"),
        Ivar("onclickkey"), kOnUpdate, Ivar("postblock"), Ivar("preblock"), Ivar("reader"), kSelectedValue}) {
    c.exported(v);
  }
}

struct AbstractMember {
  const char* name;
  const char* label;
  int parameters;
};

constexpr AbstractMember kAbstract[] = {
    {"addcolumn", "AddColumn()", 1},
    {"colorrect", "ColorRect()", 3},
    {"colwidth", "ColWidth()", 2},
    {"delcolumn", "DelColumn()", 1},
    {"down", "Down()", 0},
    {"end", "End()", 0},
    {"gobottom", "GoBottom()", 0},
    {"gotop", "GoTop()", 0},
    {"hide", "Hide()", 0},
    {"hilite", "Hilite()", 0},
    {"hittest", "HitTest()", 3},
    {"home", "Home()", 0},
    {"inscolumn", "InsColumn()", 0},
    {"invalidate", "Invalidate()", 0},
    {"left", "Left()", 0},
    {"mouseon", "MouseOn()", 1},
    {"pagedown", "PageDown()", 0},
    {"pageup", "PageUp()", 0},
    {"panend", "PanEnd()", 0},
    {"panhome", "PanHome()", 0},
    {"panleft", "PanLeft()", 0},
    {"panright", "PanRight()", 0},
    {"refreshcurrent", "RefreshCurrent()", 0},
    {"right", "Right()", 0},
    {"show", "Show()", 0},
    {"stabilize", "Stabilize()", 0},
    {"up", "Up()", 0},
};

void define_members(Class& c) {
  for (const AbstractMember& member : kAbstract) c.method(member.name, abstract(member.label), member.parameters);
  c.method("setcolumn", abstract("SetColumn()", true), 2).access("rowcount", abstract("RowCount ACCESS", true));
  c.method("configure", not_supported("Tb:Configure() not supported yet"))
      .method("dehilite", not_supported("Tb:DeHilite() not supported yet"));
  for (const char* quiet : {"axit", "guiobj2var", "guivar2obj", "killfocus", "setfocus"}) c.method(quiet, answers({}));
  c.method("init", [](Method& m) { return m.self; })
      .method("classname", answers("TBROWSE"))
      .method("destroy", [](Method& m) { return send(m.self, "axit"), Value(); })
      .method("display", [](Method& m) { return send(m.self, "show"); })
      .method("forcestabl", [](Method& m) { return send(m.self, "forcestable"); })
      .method("refreshcur", [](Method& m) { return send(m.self, "refreshcurrent"); })
      .method("forcestable", force_stable)
      .method("exec", exec)
      .method("getcolumn", get_column, 1)
      .method("row", position<kRow>, 1)
      .method("col", position<kCol>, 1);
}

}  // namespace

DV_CLASS(_TBrowse, _tbrowsene) {
  c.public_name("tbrowse");
  define_variables(c);
  define_members(c);
  define_key_table(c);
  define_properties(c);
  define_column_moves(c);
  define_auto_refresh(c);
  define_gui_colours(c);
  define_mouse(c);
}

}  // namespace dv::browse
