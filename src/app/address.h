#pragma once

#include <string>
#include <string_view>

namespace dv::app {

struct Address {
  std::string leading_parts, institution, city, country, email;
};

// Takes the comma-separated parts from the right: an e-mail address if there is one, country, city, institution.
Address split_address(std::string_view text);

}  // namespace dv::app
