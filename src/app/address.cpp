#include "app/address.h"

#include <utility>

#include "core/text/text.h"

namespace dv::app {
namespace {

std::string_view take_last_part(std::string_view& text) {
  const size_t comma = text.rfind(',');
  if (comma == text.npos) return std::exchange(text, {});
  std::string_view part = text.substr(comma + 1);
  if (part.starts_with(' ')) part.remove_prefix(1);
  text = text.substr(0, comma);
  return part;
}

std::string_view without_full_stop(std::string_view part) {
  part = right_trimmed(part);
  if (part.ends_with('.')) part.remove_suffix(1);
  return part;
}

}  // namespace

Address split_address(std::string_view text) {
  Address address;
  std::string_view last = take_last_part(text);
  if (last.find('@') != last.npos) address.email = without_full_stop(std::exchange(last, take_last_part(text)));
  address.country = without_full_stop(last);
  address.city = take_last_part(text);
  address.institution = take_last_part(text);
  address.leading_parts = text;
  return address;
}

}  // namespace dv::app
