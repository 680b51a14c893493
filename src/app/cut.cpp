#include "app/cut.h"

#include <algorithm>

#include "builtins/text/replace.h"
#include "core/runtime.h"
#include "core/text/text.h"

namespace dv::app {

Cut& Cut::after(std::string_view marker, size_t skipped) {
  text_.erase(0, vgs_memmem(marker, text_) + marker.size() + skipped);
  return *this;
}

Cut& Cut::after_last(std::string_view marker) {
  if (const int position = vgs_strrstr(marker, text_); position >= 0) text_.erase(0, position + marker.size());
  return *this;
}

Cut& Cut::before(std::string_view marker) {
  text_.resize(std::max(vgs_memmem(marker, text_), 0));
  return *this;
}

Cut& Cut::before_last(std::string_view marker) {
  text_.resize(std::max(vgs_strrstr(marker, text_), 0));
  return *this;
}

// STRTRAN has rules of its own for a NUL; without one, it replaces as `replaced` does.
Cut& Cut::replace(std::string_view old_text, std::string_view new_text) {
  if (!holds(old_text)) return *this;
  const auto holds_nul = [](std::string_view text) { return text.find('\0') != text.npos; };
  if (!holds_nul(text_) && !holds_nul(old_text) && !holds_nul(new_text)) {
    text_ = replaced(text_, old_text, new_text, {.count = kStrtranLimit});
    return *this;
  }
  const TemporaryScope temporaries;
  text_ = call("strtran", text_, old_text, new_text).text();
  return *this;
}

Cut& Cut::trim() {
  vgs_alltrim(text_);
  return *this;
}

}  // namespace dv::app
