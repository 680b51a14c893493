// What the object built-ins share.
#pragma once

#include "core/object/descriptor.h"

namespace dv {

constexpr size_t kWholeName = 250;  // as the limit of vgsNameMatch

// The kind codes of ISOBJPROPERTY().
enum class Feature { variable = 1, access = 2, assign = 3, method = 4, class_name = 5, public_name = 6 };

struct NamedFeature {
  std::string_view name;  // in the descriptor
  Feature feature;

  bool operator==(const NamedFeature&) const = default;
};

// The exported variables, then the members. An overridden one is listed once.
std::vector<NamedFeature> features_of(const xObject& descriptor);

inline int own_level(const xObject& descriptor) { return static_cast<int>(descriptor.chain().size()) - 1; }

}  // namespace dv
