#include "db/drivers/area/work_area.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/object/dispatch.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "db/drivers/area/alias.h"
#include "db/drivers/dbfidx/direct.h"

namespace dv {
namespace {

std::vector<WorkArea*> area_list;

template <class Test>
WorkArea* listed_area_where(Test test) {
  const auto found = std::find_if(area_list.begin(), area_list.end(), test);
  return found == area_list.end() ? nullptr : *found;
}

const Routine* method_named(DVvar* driver, std::string_view name) {
  const int slot = vgsIsMethod(driver, name);
  return slot == kNotFound ? nullptr : routine_in_slot(driver, slot);
}

}  // namespace

std::span<WorkArea* const> listed_areas() { return area_list; }

WorkArea* vgsAreaByNo(int number) {
  return listed_area_where([&](const WorkArea* area) { return area->areaNo == number; });
}

WorkArea* vgsAreaOfObject(Value driver) {
  return listed_area_where([&](const WorkArea* area) { return driver.is_same(area->driverObject); });
}

WorkArea* vgsFindArea(std::string_view name) {
  if (name.empty()) return current_area;
  const std::string_view key = right_trimmed(left_trimmed(name).substr(0, kMaxAlias));
  if (WorkArea* area = listed_area_where([&](const WorkArea* a) { return equal_ignoring_case(a->alias, key); })) {
    return area;
  }
  if (const int number = area_of_letter(key)) return vgsAreaByNo(number);
  if (equal_ignoring_case(key, "M")) return current_area;
  return vgsAreaByNo(vgs_atoin(key, INT_MAX));
}

int vgsMaxAreaNo() { return area_list.empty() ? 0 : area_list.back()->areaNo; }

Value vgsAreaNumbers() {
  const Value numbers = make_array();
  for (const WorkArea* area : area_list) numbers.append(area->areaNo);
  return numbers;
}

int lowest_free_area_number() {
  int number = 1;
  for (const WorkArea* area : area_list) {
    if (area->areaNo == number) ++number;
  }
  return number;
}

WorkArea* vgsCreateArea() { return new WorkArea; }

WorkArea* vgsAttachArea(WorkArea* area, int number, std::string& alias, Value driver) {
  if (number != 0) area->areaNo = number;
  alias = vgsCheckAlias(alias, number, Err::developer_warning).name;
  area->alias = alias;
  // A record of the area's own, so that no assignment to a variable can take the driver away.
  area->driverObject = cpy_var(cre_var(Mode::plain, Type::nil), driver);
  ++area->links;
  area->quickFieldGet = method_named(driver, "quickfieldget");
  area->quickFieldPut = method_named(driver, "quickfieldput");
  area->commonMembers = common_members_of(driver);
  area->recordBlanks = {};
  const auto not_before = [&](const WorkArea* other) { return other->areaNo >= area->areaNo; };
  area_list.insert(std::find_if(area_list.begin(), area_list.end(), not_before), area);
  return area;
}

void vgsDeleteArea(WorkArea* area) {
  void* const address = area;
  DV_TRACE(kTraceAreas, "vgsDeleteArea(%p)/%d self=%p known=%d flags=%d alias=%s links=%d %s\n", address, __LINE__,
           static_cast<void*>(area->driverObject), vgsAliasIndex(area->alias), area->registered, area->alias.c_str(),
           area->links, vgsCallstack());
  std::erase(area_list, area);
  unregister_alias(*area);
  area->alias.clear();
  area->quickFieldGet = area->quickFieldPut = nullptr;
  area->commonMembers = nullptr;
  area->recordBlanks = {};
  DVvar* const driver = std::exchange(area->driverObject, nullptr);
  if (driver) {
    --area->links;
    DV_TRACE(kTraceAreas, "vgsDeleteArea(%p)/%d detach area links=%d\n", address, __LINE__, area->links);
  }
  if (area->links == 0 && area != current_area) {
    DV_TRACE(kTraceAreas, "vgsDeleteArea(%p)/%d free area\n", address, __LINE__);
    delete area;
  }
  // Last, because the driver's `axit` may work with areas itself.
  if (driver) del_var(driver);
}

bool vgsRetireAlias(Value driver) {
  DV_TRACE(kTraceAreas, "vgsRetireAlias(%p)/%d %s\n", static_cast<void*>(driver.record()), __LINE__, vgsCallstack());
  WorkArea* const area = vgsAreaOfObject(driver);
  if (area) vgsDeleteArea(area);
  return area != nullptr;
}

}  // namespace dv
