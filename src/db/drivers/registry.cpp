// Drivers by name. A driver is available exactly when its class function is linked; the list is only for show.
#include "core/link/linker.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"
#include "db/drivers/dataserver.h"

namespace dv {
namespace {

std::string default_driver;
Static driver_list;

std::string class_function_name(const std::string& driver) { return driver + "NEW"; }
std::string driver_name_in(Value name) { return upper_case(trimmed(name.text_or(""))); }

Value announced_drivers() {
  if (!driver_list.is_array()) driver_list = make_array();
  return driver_list;
}

void announce_driver(std::string_view given) {
  const std::string name = upper_case(given.substr(0, kSignificantName));
  if (vgs_isblank(name)) return;
  for (Value known : announced_drivers().elements()) {
    if (known.text_or("") == name) return;
  }
  announced_drivers().append(name);
}

}  // namespace

const std::string& default_driver_name() { return default_driver; }

DriverClass find_driver(Value name) {
  DriverClass driver{driver_name_in(name), nullptr};
  if (driver.name.empty()) driver.name = default_driver;
  const std::string function = class_function_name(driver.name);
  driver.create = function_named(function);
  if (!driver.create) vgs_rte(Err::illegal_value, format("Driver '%s' not found", function.c_str()));
  return driver;
}

Value vgsGetDefObject(Value name) {
  const DriverClass driver = find_driver(name);
  if (!driver.create) return {};
  DVvar* no_table_in_this_area[] = {vgs_nil, vgs_nil, vgs_nil, vgs_nil, vgs_nil, vgs_false};
  const Value object = driver.create(std::size(no_table_in_this_area), no_table_in_this_area);
  return object.is_object() ? object : Value();
}

// ANNNEWRDD(cName): adds a name to the list of drivers.
DV_BUILTIN(annnewrdd) {
  announce_driver(args.text(0));
  return {};
}

// RDDLIST(): the list of announced drivers itself.
DV_BUILTIN(rddlist) { return snapshot(announced_drivers()); }

// RDDSETDEFA([cName]): makes a linked driver the default, and answers the default before.
DV_BUILTIN(rddsetdefa) {
  const Value previous = default_driver;
  const std::string name = driver_name_in(args[0]);
  if (!name.empty() && function_named(class_function_name(name))) default_driver = name;
  return previous;
}
DV_ALIAS(dbsetdrive, rddsetdefa);

// RDDSYS(): what a program names to have the drivers linked.
DV_BUILTIN(rddsys) { return true; }

DV_INIT_PROCEDURE(rddinit) {
  announce_driver("DbfIdx");
  call("rddsetdefa", "DBFIDX");
  return {};
}

}  // namespace dv
