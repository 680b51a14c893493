#include "db/drivers/area/alias.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/file/names.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "db/drivers/dataserver.h"

namespace dv {
namespace {

struct AliasEntry {
  std::string name;
  WorkArea* area = nullptr;
};
std::vector<AliasEntry> alias_table;

struct Correction {
  std::string alias;
  std::string warning;
};

Correction reserved(const std::string& name, const std::string& purpose, const std::string& alias) {
  return {alias, format("Alias name '%s' is reserved;for %s;alias changed to '%s'", name.c_str(), purpose.c_str(),
                        alias.c_str())};
}

// What an illegal or reserved name, in upper case, has to give way to.
std::optional<Correction> correction_of(const std::string& name, int area_number) {
  if (name.empty()) {
    const std::string alias = format("ALIAS_%d", area_number);
    return Correction{alias, format("Empty alias name is illegal;alias set to '%s'", alias.c_str())};
  }
  if (is_ascii_digit(name.front())) {
    const std::string alias = ("A_" + name).substr(0, kMaxAlias);
    return Correction{alias, format("Alias name '%s' is illegal, changed to '%s'", name.c_str(), alias.c_str())};
  }
  if (name == "FIELD" || name == "_FIELD") return reserved(name, "field access", "ALIAS_FLD");
  if (name == "MEMVAR") return reserved(name, "memory variable access", "ALIAS_MEM");
  if (name == "M") return reserved(name, "memory variable access", "ALIAS_M");
  if (const int number = area_of_letter(name)) {
    return reserved(name, format("work area number %d", number), "ALIAS_" + name);
  }
  return std::nullopt;
}

bool is_borne_by_another(std::string_view alias, Value driver) {
  const auto areas = listed_areas();
  return std::any_of(areas.begin(), areas.end(),
                     [&](const WorkArea* area) { return area->alias == alias && !driver.is_same(area->driverObject); });
}

std::string unique_alias(const std::string& wanted, Value driver) {
  std::string alias = wanted;
  for (unsigned counter = 1; is_borne_by_another(alias, driver); ++counter) {
    const std::string suffix = format("_%x", counter);
    alias = wanted.substr(0, kMaxAlias - suffix.size()) + upper_case(suffix);
  }
  return alias;
}

bool is_driver(Value object) {
  if (!object.is_object()) {
    vgs_rte(Err::illegal_type, "object required");
    return false;
  }
  if (descriptor_of(object).class_letter() != kDriverClassLetter) {
    vgs_rte(Err::illegal_object_class, "Class must inherit from DataServer for hybrid operation");
    return false;
  }
  return true;
}

// The current area, ready to take a driver. Null when its table will not close.
WorkArea* vacated_current_area() {
  if (!current_area) {
    current_area = vgsCreateArea();
    current_area->areaNo = 1;
  }
  if (has_driver(current_area)) send(DriverLink(current_area), "close");
  return has_driver(current_area) ? nullptr : current_area;
}

}  // namespace

int area_of_letter(std::string_view text) {
  const char letter = text.size() == 1 ? ascii_upper(text.front()) : '\0';
  return letter >= 'A' && letter <= 'L' ? letter - 'A' + 1 : 0;
}

CheckedAlias vgsCheckAlias(std::string_view text, int area_number, Err warning) {
  std::string name = upper_case(trimmed(until_nul(text).substr(0, kMaxAlias)));
  const auto correction = correction_of(name, area_number);
  if (!correction) return {std::move(name), false};
  vgs_rte(warning > Err::none ? warning : Err::warning, correction->warning);
  return {correction->alias, true};
}

bool is_legal_alias(std::string_view text) {
  if (text.empty() || (text.size() == 1 && static_cast<unsigned char>(text.front()) <= 'M')) return false;
  if (text == "MEMVAR" || text == "FIELD" || text == "_FIELD") return false;
  return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; });
}

Announced vgsAnnounceAlias(Value driver, std::string_view name, std::string& alias) {
  const std::string base = vgs_basename(name);
  if (!is_driver(driver)) return Announced::failed;
  const std::string wanted = vgsCheckAlias(base.substr(0, base.find('.')), 0, Err::developer_warning).name;

  WorkArea* area = vgsAreaOfObject(driver);
  if (!area && !(area = vacated_current_area())) return Announced::failed;
  alias = unique_alias(wanted, driver);
  if (has_driver(area)) {
    unregister_alias(*area);
    area->alias = alias;
  } else {
    vgsAttachArea(area, 0, alias, driver);
  }
  register_alias(*area);
  return alias == wanted ? Announced::as_given : Announced::made_unique;
}

int declare_alias(std::string_view name) {
  if (const int index = vgsAliasIndex(name); index != kNoAlias) return index;
  alias_table.push_back({upper_case(name.substr(0, kMaxAlias))});
  return static_cast<int>(alias_table.size()) - 1;
}

int vgsAliasIndex(std::string_view name) {
  const auto named = [&](const AliasEntry& entry) {
    return equal_ignoring_case(entry.name, name.substr(0, kMaxAlias));
  };
  const auto found = std::find_if(alias_table.begin(), alias_table.end(), named);
  return name.empty() || found == alias_table.end() ? kNoAlias : static_cast<int>(found - alias_table.begin());
}

WorkArea* aliased_area(int index) { return index == kNoAlias ? nullptr : alias_table[index].area; }

void register_alias(WorkArea& area) {
  const int index = vgsAliasIndex(area.alias);
  area.registered = index != kNoAlias;
  if (area.registered) alias_table[index].area = &area;
}

void unregister_alias(WorkArea& area) {
  if (!std::exchange(area.registered, false)) return;
  const int index = vgsAliasIndex(area.alias);
  if (aliased_area(index) == &area) {
    alias_table[index].area = nullptr;
  } else {
    vgs_rte_intern(Err::illegal_alias, "could not find registered alias");
  }
}

}  // namespace dv
