#include "gui/classes/browse/gui_browse.h"

namespace dv::gui_browse {

DVvar* weak_record(Value object) {
  if (!object.is_object()) return nullptr;
  auto* record = new DVvar{.VAR_TYPE = object->VAR_TYPE, .VAR_LINKS = 1};
  record->payload.shared.head = object->head();
  return record;
}

void forget_weak_record(DVvar* record) { delete record; }

WidgetHandle grid_of(Value browse) { return static_cast<WidgetHandle>(browse[kGridId].integer_or(0)); }

}  // namespace dv::gui_browse
