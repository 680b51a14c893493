#pragma once

#include <vector>

#include "core/author/procedure.h"
#include "db/drivers/area/selection.h"

namespace dv {

// DBSELECTAREA() of an alias, a number, or a block that answers one. False after an error.
bool select_area(Value which);

// Hands the driver of each listed area to `visit`, which may open and close tables. The current area stays as it is.
template <class Visit>
void for_each_table(Visit visit) {
  std::vector<int> numbers;
  for (const WorkArea* area : listed_areas()) numbers.push_back(area->areaNo);
  for (const int number : numbers) {
    const TemporaryScope temporaries;
    if (const WorkArea* area = vgsAreaByNo(number)) visit(DriverLink(area));
  }
}

}  // namespace dv
