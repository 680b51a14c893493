// DBCREATE(). It only asks whether a table of that name may give way: replacing it is the driver's job.
#include "core/file/names.h"
#include "core/file/open.h"
#include "core/global_settings.h"
#include "core/language/language.h"
#include "core/native/parcheck.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "db/builtins/area/use.h"
#include "db/builtins/command/create.h"
#include "db/builtins/current_table.h"
#include "db/drivers/area/selection.h"
#include "db/drivers/dataserver.h"
#include "db/drivers/structure_entry.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr int kSettingPlainCharacterLengths = 127;

// Without directory and extension.
std::string_view stem_of(std::string_view path) {
  const std::string_view name = platform::split_path(path).name;
  return name.substr(0, name.rfind('.'));
}

std::string lower_stem(std::string_view path) {
  std::string stem(stem_of(path));
  vgsNatLowerBuf(stem.data(), stem.size());
  return stem;
}

bool is_open_here(const std::string& stem) {
  for (const Value number : vgsAreaNumbers().elements()) {
    const DriverLink driver(vgsAreaByNo(number.integer()));
    if (driver.is_object() && lower_stem(get(driver, "filespec").text_or("")) == stem) return true;
  }
  return false;
}

bool refuse(const std::string& why) {
  vgs_rte(Err::warning, why);
  return false;
}

// A copy in which the decimals of a character field do not add to its length.
Value with_plain_character_lengths(Value structure) {
  const Value copy = cpy_var_deep(cre_tmpvar(), structure);
  for (const Value entry : copy.elements()) {
    if (entry.size() < kFieldDecimals || !entry[kFieldLength].is_numeric()) continue;
    if (!starts_with_ignoring_case(entry[kFieldType].text_or(""), "C")) continue;
    entry[kFieldDecimals] = 0;
    if (entry[kFieldLength].number() <= 0) entry[kFieldLength] = 1;
  }
  return copy;
}

bool opens_exclusively(const std::string& name) {
  const AreaScope back;
  return use_area({.new_area = true, .file = name, .shared = false}) && ScratchTable().close();
}

bool may_replace(const std::string& path, const std::string& name) {
  // A FIFO or a device is no table, and taking its name would be no copy of the records.
  if (const auto info = platform::file_info(path); info && !info->is_regular()) {
    report_open_error(vgs_abspath(path), name, platform::Access::read_write, platform::kNotRegularFile);
    return false;
  }
  if (const std::string stem = lower_stem(path); is_open_here(stem)) {
    return refuse(format("Database '%s.dbf' is already;open in current application", stem.c_str()));
  }
  if (!opens_exclusively(name)) {
    return refuse(
        format("Cannot create '%s';database is already in use by others;or is an invalid database", name.c_str()));
  }
  return platform::is_writable(platform::join_path(platform::split_path(path).folder, ".")) ||
         refuse(format("Cannot delete old '%s';probably insufficient permission", vgs_abspath(path).c_str()));
}

}  // namespace

bool create_table(Value file, Value structure, Value driver_name, Value mode) {
  DVvar* given[] = {file, structure, driver_name, mode};
  const Args args(std::size(given), given);
  const auto is_wrong = [&](int index, const char* types) {
    return vgs_parcheck(args, index, types, kWrongRaises | kParReturn) == kParReturn;
  };
  if (is_wrong(0, "CEMV") || is_wrong(1, "AU") || is_wrong(3, "IiNFU")) return false;

  const std::string name = file.string();
  const Value driver = vgsGetDefObject(driver_name);
  if (driver.is_nil()) return false;
  if (structure.is_array() && vgsGlobSettingL(kSettingPlainCharacterLengths, false)) {
    structure = with_plain_character_lengths(structure);
  }
  const std::string path = vgs_pathname(vgs_defext(name, ".dbf"));
  return (!platform::exists(path) || may_replace(path, name)) &&
         send(driver, "createdb", name, structure, mode).is_true();
}

// DBCREATE(cFile, aStructure, [cDriver], [nMode]): creates an empty table from {name, type, length, decimals} entries.
DV_BUILTIN(dbcreate) {
  if (vgs_parcheck(args, 0, "CEMV", kMissingRaises | kWrongRaises | kParReturn) != kParUse) return false;
  const TemporaryScope temporaries;
  return create_table(args[0], args[1], args[2], args[3]);
}

}  // namespace dv
