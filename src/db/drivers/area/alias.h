// Alias names, and the table through which compiled code reaches an area without a search.
#pragma once

#include "core/error/numbers.h"
#include "core/link/descriptor.h"
#include "db/drivers/area/work_area.h"

namespace dv {

constexpr size_t kMaxAlias = 10;

struct CheckedAlias {
  std::string name;  // upper case
  bool changed;      // it was illegal or reserved, and `warning` was raised
};
CheckedAlias vgsCheckAlias(std::string_view text, int area_number, Err warning);

// The single letters A to L, in either case, name the areas 1 to 12. Any other text gives 0.
int area_of_letter(std::string_view text);

// Whether a text may be an alias as it stands.
bool is_legal_alias(std::string_view text);

enum class Announced { failed = -1, as_given = 0, made_unique = 1 };

// Derives a unique alias from a file name or alias text and leaves it in `alias`. A driver that has an area is renamed;
// any other is attached to the current area, whose table, if it has one, is closed first.
Announced vgsAnnounceAlias(Value driver, std::string_view name, std::string& alias);

// The alias table. The start-up linker enters the names; none is ever removed.
constexpr int kNoAlias = -1;
int declare_alias(std::string_view name);
int vgsAliasIndex(std::string_view name);
WorkArea* aliased_area(int index);  // null while no area bears the alias
void register_alias(WorkArea& area);
void unregister_alias(WorkArea& area);

// An alias that a program names. Define it at namespace scope.
class Alias {
 public:
  explicit Alias(const char* name) : descriptor_(Descriptor::Kind::alias, name, &index_) {}

  WorkArea* area() const { return aliased_area(index_); }

 private:
  int index_ = kNoAlias;
  Descriptor descriptor_;
};

}  // namespace dv
