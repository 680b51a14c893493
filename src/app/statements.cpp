#include "app/statements.h"

#include <map>
#include <optional>

#include "app/failure.h"
#include "app/fit.h"
#include "core/eval/macro.h"
#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/operator/operators.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/dbfidx/walk.h"
#include "db/drivers/search.h"
#include "db/engine/memo/dbt.h"
#include "platform/result.h"

namespace dv::app {
namespace {

constexpr int kGetForm = 2;  // as part of @..SAY..GET

const Symbol getlist("getlist");

// By the program. A command may have another area selected while it runs.
Area selected_area = Area::lines;

Value default_unit() { return call("_stdunitpi", Value(), false, false); }

// A frame only borrows its name, which is made once: a statement makes its block on each run.
const char* block_name(int number, int line) {
  static std::map<std::pair<int, int>, std::string> names;
  const auto [place, first] = names.try_emplace({number, line});
  if (first) place->second = format("cb_%d_%d_21", number, line);
  return place->second.c_str();
}

// {|x| IIF(x == NIL, variable, variable := x)}
Value get_or_set(Block& b) {
  Var variable(symbol_at(b.captured(0).integer()).value);
  return b.args.has(0) ? variable = b.args[0] : variable;
}

std::string selected_table() { return lower_case(call("alias", static_cast<int>(selected_area)).text()); }

}  // namespace

void set_global_setting(int number, Value value) {
  const Value settings = vgs_sym_var("_AGLOBSETT");
  if (settings.size() >= number) settings[number] = value;
}

namespace {

// The setting is looked up each time, as the program's statements may replace the array.
Value overflow_reports() {
  const Value settings = vgs_sym_var("_AGLOBSETT");
  return settings.size() >= gset::report_number_overflow ? snapshot(settings[gset::report_number_overflow]) : Value();
}

void set_overflow_reports(Value reports) { set_global_setting(gset::report_number_overflow, reports); }

[[noreturn]] void fail_on_table(const std::string& action, int os_error = 0) {
  const std::string reason = os_error != 0 ? ": " + platform::error_text(os_error) : "";
  fail("cannot " + action + " " + selected_table() + ".dbf" + reason);
}

// The commands answer .F. after an error that the user chose to ignore.
void require(Value answer, const char* action) {
  if (!answer.logical_or(true)) fail_on_table(action);
}

// The error block. What is no failed write goes to the one before.
Value on_error(Block& b) {
  const bool write_failed = get(b.param(0), "gencode") == static_cast<int>(Err::file_write);
  if (write_failed && !selected_table().empty()) fail_on_table("write", get(b.param(0), "oscode").integer_or(0));
  return eval(b.captured(0), b.param(0), b.param(1), b.param(2));
}

}  // namespace

void stop_at_failed_writes() { call("errorblock", make_block({.parameters = 3}, on_error, call("errorblock"))); }

Statement::Statement(int line) : line_(line) { _vgs_check_event(line, true); }

Value Statement::block(int number, BlockBody body, Value first, Value second) const {
  const int parameters = body == get_or_set ? 1 : 0;
  return make_block({parameters, kModuleName, block_name(number, line_), line_}, body, first, second);
}

void Statement::cls() const {
  call("scroll");
  call("setpos", 0, 0);
}

void Statement::say(int row, int column, std::string_view text) const {
  const Value nil;
  call("devpos", row, column, default_unit());
  call("devout", text, nil, nil, nil, nil);
}

void Statement::say_get(int row, int column, std::string_view text, const Symbol& variable) const {
  say(row, column, text);
  const Value nil;
  const Value access = block(1, get_or_set, variable.index());
  const Value always = block(2, [](Block&) -> Value { return true; });
  const Value get = call("_tdvget_", call("row"), call("col").integer() + 1, variable.name(), access, nil, always, nil,
                         nil, default_unit(), nil, kGetForm, text, nil, nil, false);
  call("aadd", getlist.variable(), get);
  send(call("atail", getlist.variable()), "display");
}

void Statement::read() const {
  const Value nil;
  call("readmodal", getlist.variable(), false, nil, nil, nil, nil, nil, nil);
  if (!call("readsave").is_true()) getlist.variable() = make_array();
}

int Statement::run(std::string_view command) const {
  call("__run", command, Value(), true);
  return call("doserror").integer();
}

void Statement::print(std::string_view text) const {
  const Value nil;
  call("qout6", nil, nil, nil, nil, nil, nil, text);
}

void Statement::select(Area area) const {
  call("dbselectarea", std::to_string(static_cast<int>(area)));
  selected_area = area;
}

void Statement::use(const std::string& table) const {
  call("dbusearea", false, Value(), table, Value());
  if (!call("used").is_true()) fail("cannot open " + table + ".dbf");
  if (call("set", Set::top_after_use).is_true()) call("dbgotop");
}

void Statement::create(const std::string& table, Value structure_table) const {
  const QuietErrors quiet;
  const bool created = call("__dbcreate", table, structure_table, Value(), false, Value()).logical_or(true);
  if (!created || quiet.last() == Err::file_write || !call("used").is_true()) fail("cannot create " + table + ".dbf");
}

void Statement::append_blank() const { require(call("dbappend"), "add a record to"); }

void Statement::append_sdf(const std::string& file) const {
  const Value nil;
  require(call("__dbappsdf", file, make_array(), nil, nil, nil, nil, false), ("load " + file + " into").c_str());
}

void Statement::replace(const Field& field, std::string_view text) const {
  const size_t width = field.length > 0 ? field.length : kLongestMemo;
  field.symbol.field_or_variable() = cut_to(text, width);
}

// A number too wide for its field is stored as the table engine stores one when it is not asked to report it.
void Statement::replace(const Field& field, int number) const {
  const bool fits = std::ssize(std::to_string(number)) <= field.length;
  const Held reported(fits ? Value() : overflow_reports());
  if (!fits) set_overflow_reports(false);
  const ScopeExit restore([&] {
    if (!fits) set_overflow_reports(reported);
  });
  field.symbol.field_or_variable() = number;
}

void Statement::empty_table() const {
  const Value nil;
  call("dbeval", block(1, delete_current_record), nil, nil, nil, nil, false);
  require(at(line_ + 1).call("__dbpack"), "empty");
}

void Statement::commit() const { require(call("dbcommit", true), "write"); }

void Statement::close_all() const {
  call("dbcloseall");
  select(Area::lines);
  call("__setforma", Value());
}

void Statement::clear_all() const {
  call("dbcloseall");
  call("__setforma", Value());
  call("__mclear");
  call("readkill", true);
  getlist.variable() = make_array();
  call("set", Set::alternate, "OFF", false);
  call("set", Set::altfile, "");
}

bool Statement::locate(const Field& field, std::string_view marker) const {
  const Value nil;
  call("__dblocate", block(1, field_holds_text, field.symbol.index(), marker), nil, nil, nil, false);
  return call("found").is_true();
}

bool Statement::continue_locate() const {
  call("__dbcontin");
  return !eof();
}

void Statement::skip() const { call("dbskip", 1); }

// A line of a page is some dozens of bytes before thousands of blanks, and the table knows where those begin.
std::string trimmed_text(const Field& field) {
  const Value value = field.symbol.field_or_variable();
  return std::string(right_trimmed(text_before_known_blanks(value).value_or(value.text())));
}

std::string literal(std::string_view text) {
  const TemporaryScope temporaries;
  return Value(rt_expandTmp(text)).string();
}

}  // namespace dv::app
