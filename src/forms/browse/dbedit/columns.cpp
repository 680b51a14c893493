#include "forms/browse/dbedit/columns.h"

#include "core/eval/evaluator.h"
#include "core/eval/macro.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/text/text.h"

namespace dv::dbedit {
namespace {

constexpr int kDbEditFlagsSetting = 212;

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == text.npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Capitals everywhere but in quoted literals, whose values must not change.
std::string names_in_capitals(std::string_view text) {
  std::string result(text);
  char quote = 0;
  for (char& c : result) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else {
      c = ascii_upper(c);
    }
  }
  return result;
}

void keep(std::vector<ColumnText>& texts, std::string_view piece) {
  const std::string expression = trimmed(piece);
  if (!expression.empty()) texts.push_back({names_in_capitals(expression), upper_case(expression)});
}

// The field that an expression names: a name in the current area, or ALIAS->NAME of an open alias.
struct FieldRef {
  int area = 0;
  int position = 0;  // 0: the expression is computed
  std::string name;
};

template <class Action>
auto in_area(int area, Action action) {
  const Held before(call("select"));
  call("dbselectarea", area);
  const ScopeExit back([&] { call("dbselectarea", before); });
  return action();
}

FieldRef field_of(std::string_view expression) {
  const std::size_t arrow = expression.find("->");
  if (arrow == expression.npos) {
    const std::string name = trimmed(expression);
    return {call("select").integer(), call("fieldpos", name).integer(), name};
  }
  const std::string alias = trimmed(expression.substr(0, arrow)), name = trimmed(expression.substr(arrow + 2));
  const int area = call("select", alias).integer();
  if (area <= 0) return {};
  return {area, in_area(area, [&] { return call("used").is_true() ? call("fieldpos", name).integer() : 0; }), name};
}

// Digits for a number field, with its point; none for the other types.
Value derived_picture(std::string_view expression) {
  std::string text(expression);
  std::erase(text, ' ');
  const std::size_t arrow = text.find("->");
  const auto picture_here = [&](const std::string& name) -> Value {
    if (call("fieldtype", name).text_or("") != "N") return {};
    const int length = call("fieldlen", name).integer(), decimals = call("fielddeci", name).integer();
    std::string digits(std::max(length, 0), '9');
    if (decimals > 0 && decimals < length) digits[length - decimals - 1] = '.';
    return digits;
  };
  if (arrow == text.npos) return picture_here(text);
  const std::string alias = text.substr(0, arrow);
  const int area = call("select", alias).integer();
  if (area <= 0) return {};
  return in_area(area, [&]() -> Value {
    if (call("used").is_true()) return picture_here(text.substr(arrow + 2));
    call("_rt_error", 322, "No database open in alias '" + alias + "'");
    return {};
  });
}

Value sized(Value list, int n) {
  const Value copy = make_array(n);
  for (int i = 1; i <= n && i <= list.size(); ++i) copy[i] = list[i];
  return copy;
}

Value every_column(Value value, int n) {
  const Value list = make_array(n);
  for (int i = 1; i <= n; ++i) list[i] = value;
  return list;
}

// A string for all columns, an array for each, or nothing.
Value per_column(Value given, int n, bool empty_string_counts) {
  if (given.is_text() && (empty_string_counts || !given.text().empty())) return every_column(given, n);
  if (given.is_array()) return sized(given, n);
  return {};
}

Value expression_block(const std::string& expression) { return exp_eval("{||" + expression + "}"); }

Value memo_marker_block(Value inner) {
  return make_block(
      [](Block& b) -> Value { return call("empty", eval(b.captured(0))).is_true() ? "<memo>" : "<MEMO>"; }, inner);
}

Value transformed_block(Value inner, Value picture) {
  return make_block([](Block& b) -> Value { return call("transform", eval(b.captured(0)), b.captured(1)); }, inner,
                    picture);
}

Value element_text(Value list, int i) { return list.is_array() && list[i].is_text() ? Value(list[i]) : Value(); }

struct Made {
  Value column;
  bool is_field = false;
  bool is_memo = false;
  bool picture_in_block = false;
};

std::optional<Made> make_column(const DbEdit& edit, const std::string& expression, Value heading, Value picture) {
  const FieldRef field = field_of(expression);
  if (field.position > 0 && edit.field_editing) {
    const std::string name = in_area(field.area, [&] { return call("fieldname", field.position).string(); });
    const bool memo = in_area(field.area, [&] { return call("fieldtype", field.position).text_or("") == "M"; });
    return Made{call("tbcolumnnew", heading, call("fieldwblock", name, field.area)), true, memo};
  }
  Made made{call("tbcolumnnew", heading, make_block([](Block&) -> Value { return {}; }))};
  const std::string computed = substituted(expression);
  const std::string type = call("type", computed).string();
  if (type == "M") {
    put(made.column, "block", memo_marker_block(expression_block(computed)));
  } else if (type == "U") {
    raise_dbedit_error(313, "Field '" + expression + "' not available");
    return std::nullopt;
  } else if (picture.is_text() && !picture.text().empty()) {
    put(made.column, "block", transformed_block(expression_block(computed), picture));
    made.picture_in_block = true;
  } else {
    put(made.column, "block", expression_block(computed));
  }
  return made;
}

void apply_edit_settings(DbEdit& edit, const Made& made, Value xedit, int i) {
  if (xedit.is_logical()) {
    put(made.column, "readonly", !xedit.logical());
    edit.can_edit = xedit.logical();
  } else if (xedit.is_array() && xedit.size() >= i && xedit[i].is_logical()) {
    put(made.column, "readonly", !xedit[i].logical());
    edit.can_edit |= xedit[i].logical();
  }
  if (!made.is_field) put(made.column, "readonly", true);
}

}  // namespace

std::vector<ColumnText> column_texts(Value given) {
  std::vector<ColumnText> texts;
  if (given.is_text() && !given.text().empty()) {
    for (const std::string_view piece : split_words(given.text(), ";")) keep(texts, piece);
  } else if (given.is_array()) {
    for (const Value element : given.elements()) {
      if (call("valtype", element).text_or("") == "C" && !element.is_empty()) keep(texts, element.text());
    }
  } else {
    const int fields = call("fcount").integer();
    for (int i = 1; i <= fields; ++i) keep(texts, call("fieldname", i).text());
  }
  return texts;
}

bool add_columns(DbEdit& edit, const ColumnLists& lists) {
  const int n = static_cast<int>(lists.texts.size());
  const Value headings = per_column(lists.headings, n, true);
  const Value footings = per_column(lists.footings, n, false);
  const Value head_seps = lists.head_seps.is_array() ? sized(lists.head_seps, n) : Value();
  const Value col_seps = lists.col_seps.is_array() ? sized(lists.col_seps, n) : Value();
  const Value foot_seps = lists.foot_seps.is_array() ? sized(lists.foot_seps, n) : Value();
  Value pictures = per_column(lists.pictures, n, false);
  if (!pictures.is_array()) pictures = make_array(n);
  for (int i = 1; i <= n; ++i) {
    const TemporaryScope temporaries;
    const ColumnText& text = lists.texts[i - 1];
    if (!pictures[i].is_text() || pictures[i].text().empty()) pictures[i] = derived_picture(text.expression);
    const Value heading = headings.is_array() && headings[i].is_text() ? Value(headings[i]) : Value(text.heading);
    const std::optional<Made> made = make_column(edit, text.expression, heading, pictures[i]);
    if (!made) return false;
    apply_edit_settings(edit, *made, lists.edit, i);
    edit.field_columns.push_back(made->is_field);
    edit.memo_columns.push_back(made->is_memo);
    if (pictures[i].is_text() && !made->picture_in_block) put(made->column, "picture", pictures[i]);
    for (const auto& [list, property] :
         {std::pair{head_seps, "headsep"}, std::pair{col_seps, "colsep"}, std::pair{foot_seps, "footsep"}}) {
      if (const Value separator = element_text(list, i); separator.is_text()) {
        put(made->column, Name(std::string_view(property)), separator);
      }
    }
    if (footings.is_array()) put(made->column, "footing", footings[i].is_text() ? Value(footings[i]) : Value(""));
    send(edit.browse, "addcolumn", made->column);
  }
  return true;
}

void finish_setup(DbEdit& edit, Value head_sep, Value col_sep, Value foot_sep) {
  const Value browse = edit.browse;
  if (edit.can_edit && edit.table_read_only) {
    edit.can_edit = false;
    put(browse, "readonly", true);
  }
  if (edit.can_edit) put(browse, "canedit", true);
  if (edit.append_switch && edit.can_edit) put(browse, "canappend", true);
  const bool read_only = get(browse, "readonly").is_true();
  put(browse, "candelete", edit.delete_switch && !edit.table_read_only && !read_only);
  if (const Value flags = vgsGlobSettingA(kDbEditFlagsSetting); flags.is_array()) {
    put(browse, "displmessa", flags[1]);
    put(browse, "displdelet", flags[2]);
  }
  put(browse, "headsep",
      head_sep.is_text()  ? head_sep
      : head_sep.is_nil() ? Value("\xC4\xC2\xC4")
                          : get(browse, "headsep"));
  put(browse, "colsep", col_sep.is_text() ? col_sep : col_sep.is_nil() ? Value(" \xB3 ") : get(browse, "colsep"));
  if (foot_sep.is_text()) put(browse, "footsep", foot_sep);
  edit.saved_cursor = Held(call("setcursor", 0));
  call("dbcommit");
}

std::string substituted(std::string_view text) {
  return rt_expand(text, UnknownMacro::keep).value_or(std::string(text));
}

Value raise_dbedit_error(int code, const std::string& text) {
  constexpr int kCallerLevel = 1, kSeverityError = 2, kLineWidth = 5;
  const Value error = call("errornew");
  const std::string line = call("ltrim", call("str", call("procline", kCallerLevel), kLineWidth)).string();
  put(error, "args", Value());
  for (const std::string_view flag : {"candefault", "canretry", "cansubstitute"}) put(error, Name(flag), false);
  put(error, "description", "DBEDIT() " + text);
  put(error, "filename", call("procname", kCallerLevel).string() + "(" + line + ")");
  put(error, "gencode", code);
  put(error, "operation", "");
  put(error, "oscode", call("doserror"));
  put(error, "severity", kSeverityError);
  put(error, "subcode", 0);
  put(error, "subsystem", "BASE");
  eval(call("errorblock"), error);
  return {};
}

}  // namespace dv::dbedit
