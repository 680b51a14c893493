#include "db/drivers/area/selection.h"

#include <climits>

#include "core/eval/macro.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "db/drivers/area/alias.h"

namespace dv {
namespace {

constexpr TraceBits kTraceSelect = kTraceAreas | mask2(0x400000);

bool selects(SelectMode mode) { return mode <= SelectMode::existing; }
bool creates(SelectMode mode) { return mode <= SelectMode::create; }

bool is_known(SelectMode mode) {
  return (mode >= SelectMode::always && mode <= SelectMode::find) || mode == SelectMode::find_or_warn;
}

// An empty area does not outlive its being current, unless a push is to return to it.
void make_current(WorkArea* area) {
  WorkArea* const left = std::exchange(current_area, area);
  if (left && left != area && !has_driver(left)) vgsDeleteArea(left);
}

WorkArea* enter(WorkArea* area, SelectMode mode) {
  if (!selects(mode)) return area;
  make_current(area);
  refreshCurrentWa(Refresh::if_shared);
  return current_area;
}

WorkArea* enter_empty_area(int number) {
  const bool reusable = current_area && current_area->links == 0;
  if (!reusable) make_current(vgsCreateArea());
  current_area->areaNo = number;
  return current_area;
}

WorkArea* select_by_number(int number, SelectMode mode) {
  if (number == 0) {
    if (!creates(mode)) return nullptr;
    number = lowest_free_area_number();
  }
  if (number < 0 || number > kMaxAreaNumber) {
    vgs_rte(Err::developer_warning, format("Cannot select working area %d, ignored", number));
    return nullptr;
  }
  if (WorkArea* area = vgsAreaByNo(number)) return enter(area, mode);
  if (creates(mode)) return enter_empty_area(number);
  if (mode == SelectMode::find_or_warn) {
    vgs_rte(Err::developer_warning, format("Cannot select working area %d", number));
  }
  return nullptr;
}

WorkArea* select_by_name(const std::string& given, SelectMode mode) {
  if (WorkArea* area = vgsFindArea(given)) {
    // Coming from an empty area there is nothing to catch up with.
    if (!selects(mode) || !current_area || has_driver(current_area)) return enter(area, mode);
    make_current(area);
    return area;
  }
  const std::string name = rt_expand(given, UnknownMacro::keep).value_or(given);
  if (name != given) {
    if (WorkArea* area = vgsFindArea(name)) return enter(area, mode);
  }
  size_t used = 0;
  const int number = vgs_atoin(name, INT_MAX, &used);
  if (used > 0 && used == name.size() && number >= 0) return select_by_number(number, mode);
  if (const int lettered = area_of_letter(trimmed(name))) return select_by_number(lettered, mode);
  if (mode == SelectMode::always) return select_by_number(number, mode);
  if (mode == SelectMode::create || mode == SelectMode::find_or_warn) {
    vgs_rte(Err::developer_warning, format("Cannot select working area %s", name.c_str()));
  }
  return nullptr;
}

// The saved area's link must not be lost when an error block BREAKs out of the selection.
template <class Select>
WorkArea* push(Select select) {
  WorkArea* const previous = save_current_area();
  try {
    select();
  } catch (const Break&) {
    vgsPopArea(previous);
    throw;
  }
  return previous;
}

WorkArea* push_or_select(WorkArea* found, Value which) {
  return has_driver(found) ? vgsPushArea(found) : push([&] { vgsSelect(which, SelectMode::create); });
}

}  // namespace

WorkArea* vgsSelect(Value which, SelectMode mode) {
  DV_TRACE(kTraceSelect, "%s vgsSelect(flag=%d):%d -start- %s\n", vgs_timestr(), static_cast<int>(mode), __LINE__,
           vgsCallstack());
  // The refresh may change the field that `which` is.
  const Value wanted = flags.auto_commit ? snapshot(which) : which;
  if (flags.auto_commit) refreshCurrentWa(Refresh::always);

  WorkArea* area = nullptr;
  if (!is_known(mode)) {
    vgs_rte_intern(Err::illegal_value, format("Illegal parameter for vgsSelect(..., %d)", static_cast<int>(mode)));
  } else if (wanted.is_text()) {
    area = select_by_name(wanted.string(), mode);
  } else if (wanted.is_numeric()) {
    area = select_by_number(wanted.integer(), mode);
  }
  DV_TRACE(kTraceSelect, "%s vgsSelect():%d -end%s- %s\n", vgs_timestr(), __LINE__, area ? "" : " error",
           vgsCallstack());
  return area;
}

void refreshCurrentWa(Refresh when) {
  if (!has_driver(current_area)) return;
  const TemporaryScope temporaries;
  const DriverLink driver(current_area);
  void* const address = driver.record();
  if (when == Refresh::always || get(driver, "shared").is_true()) {
    DV_TRACE(kTraceSelect, "%s refreshCurrentWa(req=%d):%d sele=%d alias=%s oWA=%p -skip 0- %s\n", vgs_timestr(),
             static_cast<int>(when), __LINE__, current_area->areaNo, current_area->alias.c_str(), address,
             vgsCallstack());
    send(driver, "skip", 0);
  }
  DV_TRACE(kTraceSelect, "%s refreshCurrentWa(req=%d):%d sele=%d oWA=%p -end- %s\n", vgs_timestr(),
           static_cast<int>(when), __LINE__, current_area_number(), address, vgsCallstack());
}

WorkArea* save_current_area() {
  if (current_area) ++current_area->links;
  return current_area;
}

WorkArea* vgsPushArea(WorkArea* area) {
  if (!has_driver(area)) {
    vgs_rte(Err::illegal_alias, area && !area->alias.empty() ? area->alias : "no such area");
    return save_current_area();
  }
  WorkArea* const previous = save_current_area();
  current_area = area;
  return previous;
}

WorkArea* vgsPushAliasName(std::string_view alias) { return push_or_select(vgsFindArea(alias), alias); }

WorkArea* vgsPushAliasNo(int number) { return push_or_select(vgsAreaByNo(number), number); }

WorkArea* vgsPushAliasVar(Value alias_or_number) {
  if (alias_or_number.is_text()) return vgsPushAliasName(alias_or_number.text());
  if (alias_or_number.is_numeric()) return vgsPushAliasNo(alias_or_number.integer());
  vgs_rte(Err::illegal_alias, "variable has wrong type");
  return save_current_area();
}

WorkArea* vgsPopArea(WorkArea* previous) {
  DV_TRACE(kTraceAreas, "vgsPopArea(old=%p)/%d workArea=%p linksOld=%d %s\n", static_cast<void*>(previous), __LINE__,
           static_cast<void*>(current_area), previous ? previous->links : 0, vgsCallstack());
  if (current_area != previous && current_area && !has_driver(current_area)) {
    DV_TRACE(kTraceAreas, "vgsPopArea(old=%p)/%d -deleting- workArea=%p %s\n", static_cast<void*>(previous), __LINE__,
             static_cast<void*>(current_area), vgsCallstack());
  }
  if (previous) --previous->links;
  make_current(previous);
  // A table that was opened meanwhile under the empty area's number is that area now.
  if (!has_driver(previous)) {
    if (WorkArea* successor = vgsAreaByNo(current_area_number())) make_current(successor);
  }
  return current_area;
}

}  // namespace dv
