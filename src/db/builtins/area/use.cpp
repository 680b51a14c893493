// Opening and closing tables.
#include "db/builtins/area/use.h"

#include <optional>
#include <vector>

#include "core/global_settings.h"
#include "core/settings.h"
#include "db/builtins/area/select.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/alias.h"
#include "db/drivers/area/net_error.h"
#include "db/drivers/dataserver.h"
#include "platform/system.h"

namespace dv {
namespace {

constexpr int kSettingReportFailedUse = 223;
constexpr int kArgumentsWithoutNewArea = 4;

bool fail() {
  vgsSetNetErr(true);
  return false;
}

Value logical_or_nil(Value value) { return value.is_logical() && !value.is_nil() ? snapshot(value) : Value(); }

void assign_alias(Value driver, const CheckedAlias& wanted) {
  put(driver, "alias", wanted.name);
  const Value alias = get(driver, "alias");
  if (!alias.is_text()) {
    vgs_rte(Err::illegal_alias, format("failed to assign alias '%s'", wanted.name.c_str()));
  } else if (alias.text() != wanted.name) {
    vgs_rte(wanted.changed ? Err::warning : Err::developer_warning,
            format("Duplicate alias detected;alias automatically changed;from %s;to %s", wanted.name.c_str(),
                   alias.string().c_str()));
  }
}

void report_failed_use(const std::string& file, const std::optional<CheckedAlias>& alias) {
  if (!flags.open_error && !vgsGlobSettingL(kSettingReportFailedUse, false)) return;
  std::string text = format("cannot open database '%s'", file.c_str());
  if (alias) text += format(";as alias '%s'", alias->name.c_str());
  vgs_rte(Err::cannot_open_file, text);
}

}  // namespace

bool use_area(const UseRequest& request) {
  const TemporaryScope temporaries;
  // A copy: the name may be a field of the table that is about to be closed.
  const std::string file(request.file.text_or(""));
  if (file.empty()) {
    vgs_rte(Err::argument_type, "3rd argument in DbUseArea()");
    return fail();
  }
  std::optional<CheckedAlias> alias;
  if (!request.alias.text_or("").empty()) alias = vgsCheckAlias(request.alias.text(), 0, Err::warning);
  const DriverClass driver_class = find_driver(request.driver);
  if (!driver_class.create) return fail();

  const Value new_area = logical_or_nil(request.new_area);
  DVvar* arguments[] = {
      Value(file), logical_or_nil(request.shared), logical_or_nil(request.read_only), Value(driver_class.name), vgs_nil,
      new_area};
  if (!new_area.is_true()) table_message(kOptional, false, "close");
  vgsSetNetErr(false);
  const Value driver =
      driver_class.create(new_area.is_nil() ? kArgumentsWithoutNewArea : std::size(arguments), arguments);
  if (driver.is_object() && get(driver, "used").is_true()) {
    if (alias) assign_alias(driver, *alias);
    return true;
  }
  if (driver.is_object()) vgsRetireAlias(driver);
  vgsSetNetErr(true);
  report_failed_use(file, alias);
  return fail();
}

bool use_command(const UseRequest& request) {
  if (!use_area(request)) return false;
  if (flags.top_after_use) table_message(kOptional, false, "gotop");
  return true;
}

std::string scratch_alias(std::string_view prefix) {
  return std::string(prefix) + std::to_string(platform::process_id());
}

ScratchTable::~ScratchTable() {
  without_break([this] { close(); });
}

bool ScratchTable::close() { return !area() || send(driver_, "close").is_true(); }

// DBUSEAREA([lNew], [cDriver], cFile, [cAlias], [lShared], [lReadonly]): opens a table.
DV_BUILTIN(dbusearea) { return use_area({args[0], args[1], args[2], args[3], args[4], args[5]}); }

// DBCLOSEAREA([xArea]): closes the table of the current area, or of another.
DV_BUILTIN(dbclosearea) {
  if (args.count() == 0) return table_message(kOptional, false, "close");
  if (!args.is_text(0) && !args.is_numeric(0) && !args[0].is_block()) {
    vgs_rte(Err::illegal_value, format("DbCloseArea(): illegal parameter type '%c'", letter(args[0].type())));
    return false;
  }
  const AreaScope back;
  return select_area(args[0]) ? table_message(kOptional, false, "close") : Value(false);
}

// DBCLOSEALL(): closes every table.
DV_BUILTIN(dbcloseall) {
  for_each_table([](Value driver) { send(driver, "close"); });
  return true;
}

}  // namespace dv
