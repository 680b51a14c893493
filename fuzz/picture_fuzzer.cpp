// A PICTURE, applied to values of every type.
#include "harness.h"

namespace dv::fuzz {

void set_up() {}

void try_input(std::string_view picture) {
  const Value values =
      array_of("", "Some text", 0, -7, 1234.567, -0.001, 1e15, -1e300, true, make_date(0), make_date(735000));
  for (const Value value : values.elements()) call("transform", value, picture);
}

}  // namespace dv::fuzz
