#include "terminal/menu/layout.h"

#include "forms/menu/menu.h"

namespace dv::menu {
namespace {

enum EntryElement { kEntryRow = 1, kEntryColumn, kEntryText, kEntryInitial, kEntryItem };
enum RegionElement { kRegionTop = 1, kRegionLeft, kRegionBottom, kRegionRight, kRegionScreen };

}  // namespace

void append_entry(Value menu, const Entry& entry) {
  menu[kEntries].append(array_of(entry.place.row, entry.place.col, entry.text, entry.initial, entry.item));
}

int entry_count(Value menu) { return menu[kEntries].size(); }

std::optional<Entry> entry_at(Value menu, int position) {
  if (position < 1 || position > entry_count(menu)) return std::nullopt;
  const Value entry = menu[kEntries][position];
  return Entry{{entry[kEntryRow].integer(), entry[kEntryColumn].integer()},
               entry[kEntryText].string(),
               entry[kEntryInitial].integer(),
               snapshot(entry[kEntryItem])};
}

bool needs_layout(Value menu) { return menu[kChanged].is_true() || !has_region(menu) || entry_count(menu) == 0; }

void begin_layout(Value menu) {
  restore_region(menu);
  menu[kEntries] = make_array();
}

void finish_layout(Value menu, const CellRect& region) {
  menu[kRegion] = array_of(region.top, region.left, region.bottom, region.right, Value());
  menu[kChanged] = false;
}

bool has_region(Value menu) { return menu[kRegion].size() > 0; }

CellRect region_of(Value menu) {
  const Value region = menu[kRegion];
  return {region[kRegionTop].integer(), region[kRegionLeft].integer(), region[kRegionBottom].integer(),
          region[kRegionRight].integer()};
}

void save_region(Value menu) {
  if (!menu[kRegion][kRegionScreen].is_nil()) return;
  const CellRect area = region_of(menu);
  const Value saved = call("savescreen", area.top, area.left, area.bottom, area.right);
  menu[kRegion][kRegionScreen] = saved;
}

void restore_region(Value menu) {
  if (menu[kRegion].size() >= kRegionScreen && !menu[kRegion][kRegionScreen].is_nil()) {
    const CellRect area = region_of(menu);
    call("restscreen", area.top, area.left, area.bottom, area.right, menu[kRegion][kRegionScreen]);
  }
  menu[kRegion] = make_array();
}

}  // namespace dv::menu
