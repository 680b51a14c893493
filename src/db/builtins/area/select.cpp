// Choosing a work area, and asking what is in one.
#include "db/builtins/area/select.h"

#include <algorithm>

#include "core/native/parcheck.h"
#include "core/text/text.h"
#include "db/builtins/current_table.h"

namespace dv {
namespace {

// Of "alias->field".
std::string_view alias_part(std::string_view text) {
  constexpr std::string_view kArrow = "->";
  return text.substr(0, text.find_first_of(kArrow, text.find_first_not_of(kArrow)));
}

Value property_of(const WorkArea* area, Name property) {
  return has_driver(area) ? get(DriverLink(area), property) : Value(vgs_empty_str);
}

}  // namespace

bool select_area(Value which) {
  const Type given = which.type();
  if (is_block(given)) which = eval(which);
  if (which.is_text()) {
    const std::string_view text = which.text();
    if (std::all_of(text.begin(), text.end(), is_ascii_digit)) which = vgs_atod(text);
  } else if (!which.is_numeric()) {
    std::string text = format("DbSelectArea(): illegal parameter type '%c'", letter(given));
    if (is_block(given)) text += format(" (-> '%c')", letter(which.type()));
    vgs_rte(Err::illegal_value, text);
    return false;
  }
  return vgsSelect(which, SelectMode::always) != nullptr;
}

// DBSELECTAREA(xArea): makes an area the current one; 0 is the lowest free one.
DV_BUILTIN(dbselectarea) { return args.count() == 0 ? Value(current_area_number()) : Value(select_area(args[0])); }

// SELECT([cAlias]): the number of the area with that alias, 0 when there is none; or that of the current area.
DV_PURE_BUILTIN(select) {
  if (args.count() == 0) return current_area_number();
  vgs_parcheck(args, 0, "CEMV", kWrongRaises);
  const std::string_view name = trimmed(args.text(0));
  if (name.empty()) return current_area_number();
  const WorkArea* area = vgsFindArea(alias_part(name));
  return area ? area->areaNo : 0;
}
DV_PURE_ALIAS(warea, select);

// USED(): whether a table is open in the current area.
DV_PURE_BUILTIN(used) { return table_in_use(); }

// ALIAS([nArea]): the alias of an area's table.
DV_PURE_BUILTIN(alias) {
  if (is_given_but_no_number(args, 0)) return vgs_empty_str;
  return property_of(args.count() == 0 ? current_area : vgsAreaByNo(args.integer(0)), "alias");
}

// DBOBJECT([xArea]): the driver object of an area's table.
DV_BUILTIN(dbobject) {
  const WorkArea* area = args.has(0) ? vgsSelect(args[0], SelectMode::find) : current_area;
  return has_driver(area) ? snapshot(area->driverObject) : Value();
}

// DBF([xArea], [lFull]): the file name of an area's table; with any logical, its whole path.
DV_PURE_BUILTIN(dbf) {
  const bool named = args.is_numeric(0) || !trimmed(args.text_or(0, "")).empty();
  const Value path = property_of(named ? vgsSelect(args[0], SelectMode::find) : current_area, "filespec");
  if (args[1].is_logical() || !path.is_text()) return path;
  return path.text().substr(path.text().find_last_of("/\\") + 1);
}

// RDDNAME(): the driver of the current table.
DV_BUILTIN(rddname) { return property_of(current_area, "driver"); }

}  // namespace dv
