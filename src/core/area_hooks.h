// What the core needs of the work areas, which install these before main. Without them there are no fields.
#pragma once

#include <string_view>
#include <vector>

#include "core/value/record.h"

namespace dv {

struct AreaHooks {
  WorkArea* (*current)();
  WorkArea* (*find)(std::string_view alias);  // null when there is none
  WorkArea* (*by_number)(int number);
  int (*number_of)(const WorkArea* area);
  const char* (*alias_of)(const WorkArea* area);

  WorkArea* (*push)(WorkArea* area);  // selects it and answers the area to give to `pop`
  void (*pop)(WorkArea* saved);

  DVvar* (*find_field)(WorkArea* area, int symbol);  // null when the area has no such field
  // The same in the current area, given the fields of that name, which the caller has at hand.
  DVvar* (*find_current_field)(int symbol, const std::vector<DVvar*>& fields);
  DVvar* (*get_field)(WorkArea* area, int symbol);  // raises 306 instead
  DVvar* (*set_field)(DVvar* field, DVvar* value);

  int (*declare_alias)(const char* name);  // its index in the alias table
};

inline const AreaHooks* area_hooks = nullptr;

}  // namespace dv
