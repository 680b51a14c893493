#pragma once

#include <string>
#include <string_view>

namespace dv {

// The name of a function, message or variable, in any case. A literal is looked up once and then found by its address;
// a name computed at run time is looked up on every use.
class Name {
 public:
  consteval Name(const char* literal) : text_(literal), is_literal_(true) {}
  constexpr Name(std::string_view computed) : text_(computed) {}
  Name(const std::string& computed) : text_(computed) {}

  constexpr std::string_view text() const { return text_; }
  constexpr bool is_literal() const { return is_literal_; }

 private:
  std::string_view text_;
  bool is_literal_ = false;
};

// An instance variable as its class's methods see it: hidden or not, and past any ACCESS or ASSIGN of that name.
//   inline constexpr Ivar kCount{"count"};
struct Ivar {
  explicit consteval Ivar(const char* literal) : name(literal) {}
  const char* name;
};

}  // namespace dv
