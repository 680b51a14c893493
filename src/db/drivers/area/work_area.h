// Work areas: the slots in which tables are open. An area knows its table only as a driver object, an instance of a
// subclass of `dataserver`. The areas with a driver are "listed"; an empty one exists only while it is current or
// saved.
//
// A driver's `init` calls vgsAnnounceAlias (alias.h) and then vgsAnnounceField (field_variable.h) for each field; its
// `close` calls vgsRetireField for each field and then vgsRetireAlias.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/author/value.h"
#include "core/util/scope.h"

namespace dv {

constexpr int kMaxAreaNumber = 65535;

struct CommonDriverMembers;

// The record buffer into which a driver points the variables of its C fields, and where the blanks that end it begin
// as far as the driver knows (SIZE_MAX when it knows nothing). The driver keeps both up to date.
struct RecordBlanks {
  const char* record = nullptr;
  size_t size = 0;
  const size_t* from = nullptr;
};

struct WorkArea {
  int areaNo = 0;
  int links = 0;                  // its driver, and every push that has still to return to it
  bool registered = false;        // in the alias table
  std::string alias;              // upper case
  DVvar* driverObject = nullptr;  // held with one link
  // The driver's methods of these names, where it has them. They are run with the driver, the field variable, and the
  // raw flag or the new value.
  const Routine* quickFieldGet = nullptr;
  const Routine* quickFieldPut = nullptr;
  // The common driver's own members, when the driver is of that class itself (db/drivers/dbfidx/direct.h).
  const CommonDriverMembers* commonMembers = nullptr;
  RecordBlanks recordBlanks;  // none until the driver announces them
};

// Null until the first area is made. Only the routines of this folder assign to it.
inline WorkArea* current_area = nullptr;

inline bool has_driver(const WorkArea* area) { return area && area->driverObject; }
inline int current_area_number() { return current_area ? current_area->areaNo : 1; }

// The listed areas by ascending number. The view is good until a table is opened or closed.
std::span<WorkArea* const> listed_areas();

// Each answers a listed area or null.
WorkArea* vgsAreaByNo(int number);
WorkArea* vgsAreaOfObject(Value driver);
// By alias, by the letters A to L, or by digits. An empty text and "M" name the current area, listed or not.
WorkArea* vgsFindArea(std::string_view name);

int vgsMaxAreaNo();      // 0 when none is listed
Value vgsAreaNumbers();  // a new array
int lowest_free_area_number();

WorkArea* vgsCreateArea();

// Binds a driver to an empty area and lists the area. Number 0 keeps the area's number. `alias` may be corrected.
WorkArea* vgsAttachArea(WorkArea* area, int number, std::string& alias, Value driver);

// Empties an area, and frees it unless it is current or saved. This may release the driver's last holder.
void vgsDeleteArea(WorkArea* area);

// Deletes the area of a driver. False when it has none.
bool vgsRetireAlias(Value driver);

// Keeps an area's driver alive through a message that may close the table. Cheaper than a Held.
class [[nodiscard]] DriverLink : public Value, Pinned {
 public:
  explicit DriverLink(const WorkArea* area) : Value(area ? area->driverObject : nullptr) {
    if (is_object()) ++record_->VAR_LINKS;
  }
  ~DriverLink() {
    if (is_object()) del_var(record_);
  }
};

}  // namespace dv
