#pragma once

#include <string>
#include <string_view>

namespace dv::app {

// A text from which a value is cut step by step, by the rules of AT, RAT, SUBSTR and STRTRAN.
class Cut {
 public:
  explicit Cut(std::string_view text) : text_(text) {}

  // What follows the first marker and `skipped` further characters. Without the marker, as many characters less one
  // are dropped from the start.
  Cut& after(std::string_view marker, size_t skipped = 0);
  Cut& after_last(std::string_view marker);  // without the marker, everything
  Cut& before(std::string_view marker);      // without the marker, nothing
  Cut& before_last(std::string_view marker);

  Cut& replace(std::string_view old_text, std::string_view new_text);
  Cut& drop(std::string_view marker) { return replace(marker, ""); }
  Cut& trim();

  bool holds(std::string_view marker) const { return text_.find(marker) != text_.npos; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace dv::app
