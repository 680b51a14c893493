// DBCREATE(). The driver makes the new table under another name while the old one is held exclusively; only then is it
// renamed over it. So neither a bad structure nor a full disk costs the old table.
#include <algorithm>

#include "core/file/names.h"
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
#include "db/drivers/info_codes.h"
#include "db/drivers/structure_entry.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr int kSettingPlainCharacterLengths = 127;

struct Companion {
  const char* extension;
  Info handle;
};
constexpr Companion kMemoFiles[] = {{".dbt", Info::memo_handle}, {".dbv", Info::dbv_handle}};

// Without directory and extension.
std::string_view stem_of(std::string_view path) {
  const std::string_view name = platform::split_path(path).name;
  return name.substr(0, name.rfind('.'));
}

std::string companion_path(std::string_view table_path, const char* extension) {
  const std::string name = std::string(stem_of(table_path)) + extension;
  return platform::join_path(platform::split_path(table_path).folder, vgs_fnm2ux(name));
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

// The files of a new table that has not taken its place yet. What is left of them goes with this object.
class Draft : Pinned {
 public:
  explicit Draft(const std::string& target)
      : target_(target), path_(vgs_pathname(vgs_tempnam(platform::split_path(target).folder, {}, ".dbf"))) {}
  ~Draft() {
    (void)platform::remove_file(path_);
    for (const Companion& memo : kMemoFiles) (void)platform::remove_file(companion_path(path_, memo.extension));
  }

  const std::string& path() const { return path_; }

  // The table goes first: an empty table does no harm beside any memo file.
  bool replace(Value old_table) const {
    if (!platform::rename_file(path_, target_, platform::Replace::yes)) return false;
    return std::all_of(std::begin(kMemoFiles), std::end(kMemoFiles), [&](const Companion& memo) {
      const std::string fresh = companion_path(path_, memo.extension), old = companion_path(target_, memo.extension);
      if (platform::exists(fresh)) return bool{platform::rename_file(fresh, old, platform::Replace::yes)};
      if (send(old_table, "info", memo.handle).integer_or(0) > 0) (void)platform::remove_file(old);
      return true;
    });
  }

 private:
  std::string target_, path_;
};

template <class Create>
bool create_over(const std::string& path, const std::string& name, Create create) {
  if (const std::string stem = lower_stem(path); is_open_here(stem)) {
    return refuse(format("Database '%s.dbf' is already;open in current application", stem.c_str()));
  }
  const AreaScope back;
  if (!use_area({.new_area = true, .file = path, .shared = false})) {
    return refuse(
        format("Cannot create '%s';database is already in use by others;or is an invalid database", name.c_str()));
  }
  const ScratchTable old_table;
  if (platform::is_writable(platform::join_path(platform::split_path(path).folder, "."))) {
    const Draft draft(path);
    if (!create(draft.path())) return false;
    if (draft.replace(old_table.driver())) return true;
  }
  return refuse(format("Cannot delete old '%s';probably insufficient permission", vgs_abspath(path).c_str()));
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
  const auto create = [&](const std::string& as) { return send(driver, "createdb", as, structure, mode).is_true(); };
  const std::string path = vgs_pathname(vgs_defext(name, ".dbf"));
  return platform::exists(path) ? create_over(path, name, create) : create(name);
}

// DBCREATE(cFile, aStructure, [cDriver], [nMode]): creates an empty table from {name, type, length, decimals} entries.
DV_BUILTIN(dbcreate) {
  if (vgs_parcheck(args, 0, "CEMV", kMissingRaises | kWrongRaises | kParReturn) != kParUse) return false;
  const TemporaryScope temporaries;
  return create_table(args[0], args[1], args[2], args[3]);
}

}  // namespace dv
