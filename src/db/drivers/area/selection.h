// Making an area the current one: for good, or around an aliased expression.
#pragma once

#include "db/drivers/area/work_area.h"

namespace dv {

enum class SelectMode {
  always = -1,   // selects; an unknown alias is read as a number, so an area is always found or made
  create = 0,    // selects; makes an unused number, and warns of an unknown alias
  existing = 1,  // selects only a listed area
  find = 2,      // only looks
  find_or_warn = 4,
};

// `which` is an alias or a number; 0 is the lowest free number. Null when there is no such area.
WorkArea* vgsSelect(Value which, SelectMode mode);
inline WorkArea* select_free_area() { return vgsSelect(vgs_int_zero, SelectMode::create); }

// Reads the current record again: of any table, or only of a shared one.
enum class Refresh { if_shared = 0, always = 1 };
void refreshCurrentWa(Refresh when);

// Each push answers the area to give to vgsPopArea, exactly once, also after it failed with error 342.
WorkArea* vgsPushArea(WorkArea* area);
WorkArea* vgsPushAliasName(std::string_view alias);
WorkArea* vgsPushAliasNo(int number);
WorkArea* vgsPushAliasVar(Value alias_or_number);
WorkArea* save_current_area();  // a push that selects nothing
WorkArea* vgsPopArea(WorkArea* previous);

// At the end of the scope the area that is current now is current again, whatever was selected, opened or closed.
class [[nodiscard]] AreaScope : Pinned {
 public:
  AreaScope() : previous_(save_current_area()) {}
  // Selects `area` meanwhile, unless it is null.
  explicit AreaScope(WorkArea* area) : previous_(area ? vgsPushArea(area) : save_current_area()) {}
  ~AreaScope() { vgsPopArea(previous_); }

  static AreaScope of_driver(Value driver) { return AreaScope(vgsAreaOfObject(driver)); }
  // `alias->(...)`
  static AreaScope named(Value alias_or_number) { return AreaScope(Pushed{vgsPushAliasVar(alias_or_number)}); }

 private:
  struct Pushed {
    WorkArea* previous;
  };
  explicit AreaScope(Pushed pushed) : previous_(pushed.previous) {}

  WorkArea* previous_;
};

}  // namespace dv
