// Gives the core its view of the work areas.
#include "core/area_hooks.h"
#include "db/drivers/area/alias.h"
#include "db/drivers/area/field_variable.h"
#include "db/drivers/area/selection.h"

namespace dv {
namespace {

constexpr AreaHooks kHooks = {
    .current = [] { return current_area; },
    .find = vgsFindArea,
    .by_number = vgsAreaByNo,
    .number_of = [](const WorkArea* area) { return area ? area->areaNo : 0; },
    .alias_of = [](const WorkArea* area) { return area ? area->alias.c_str() : ""; },
    .push = vgsPushArea,
    .pop = [](WorkArea* saved) { vgsPopArea(saved); },
    .find_field = vgsFindAliasField,
    .find_current_field = vgsFindCurrentField,
    .get_field = vgsGetAliasField,
    .set_field = vgsSetField,
    .declare_alias = [](const char* name) { return declare_alias(name); },
};

[[maybe_unused]] const AreaHooks* const installed = area_hooks = &kHooks;

}  // namespace
}  // namespace dv
