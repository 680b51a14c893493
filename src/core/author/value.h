// Handles on records:
//   Value   looks at a value and owns nothing. Assigning to it makes it look elsewhere.
//   Var     is a place: a LOCAL, parameter, element, instance variable or field. Assigning to it stores.
//   Held    is a place that C++ code owns, for a value kept beyond the current frame.
//   Static  is a place that lasts for the whole run.
// A C++ value converts to a Value by itself, as a temporary of the current frame.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/author/name.h"
#include "core/value/access.h"
#include "core/value/array.h"
#include "core/value/lifetime.h"

namespace dv {

class Var;
class Elements;

template <class T>
concept WholeNumber = (std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>) || std::is_enum_v<T>;

constexpr bool fits_integer(int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }
// Type I when it fits 32 bits, else N. Inline: every C++ whole number that a call is given or answers passes here.
inline DVvar* make_integer(int64_t n) {
  return fits_integer(n) ? cre_tmpint(static_cast<int32_t>(n)) : cre_tmpnum(static_cast<double>(n), 0);
}

// make_integer with the fast layer of cre_tmpint in place, for the C++ numbers that a call is given.
inline DVvar* make_integer_in_place(int64_t n) {
  DVvar* pooled = fits_integer(n) ? pooled_integer(static_cast<int32_t>(n)) : nullptr;
  return pooled ? pooled : make_integer(n);
}

// What make_integer puts in its temporary.
inline DVvar integer_contents(int64_t n) {
  return fits_integer(n) ? integer_record(static_cast<int32_t>(n)) : number_record(static_cast<double>(n), 0);
}

class Value {
 public:
  Value() : record_(vgs_nil) {}
  constexpr Value(DVvar* record) : record_(record ? record : vgs_nil) {}
  template <std::same_as<bool> B>
  Value(B state) : record_(state ? vgs_true : vgs_false) {}
  template <WholeNumber N>
  Value(N n) : record_(make_integer(static_cast<int64_t>(n))) {}
  template <std::floating_point X>
  Value(X x) : record_(cre_tmpnum(x)) {}
  Value(std::string_view text) : record_(cre_tmptext(text)) {}
  Value(const std::string& text) : record_(cre_tmptext(text)) {}
  Value(const char* text) : record_(cre_tmptext(text)) {}

  Value(const Value&) = default;
  Value& operator=(const Value&) & = default;

  // Converts to a record pointer and to nothing else: `if (value)` does not compile.
  template <class P>
  requires std::same_as<P, DVvar*> || std::same_as<P, const DVvar*>
  operator P() const { return record_; }
  DVvar* record() const { return record_; }
  DVvar* operator->() const { return record_; }

  Type type() const { return record_->VAR_TYPE; }
  bool is_nil() const { return record_->is_nil(); }  // also a typed variable that was never assigned
  bool is_text() const { return dv::is_text(type()); }
  bool is_numeric() const { return dv::is_numeric(type()); }
  bool is_logical() const { return type() == Type::logical; }
  bool is_numeric_or_logical() const { return dv::is_numeric_or_logical(type()); }
  bool is_date() const { return type() == Type::date; }
  bool is_array() const { return type() == Type::array; }
  bool is_object() const { return dv::is_object(type()); }
  bool is_block() const { return dv::is_block(type()); }
  bool is_error() const { return type() == Type::error; }
  bool is_empty() const { return vgsIsEmpty(record_) == Emptiness::empty; }
  bool is_true() const { return holds_true(record_); }
  bool is_a(std::string_view class_name) const;  // an object of that class or of a subclass
  bool is_same(Value other) const {
    return has_head(type()) && has_head(other.type()) && record_->head() == other->head();
  }

  // Another type raises 317 and gives "", 0 or false. A view is good until the next release, error or call.
  std::string_view text() const {
    if (!is_text()) return text_of_another_type();
    return record_->chars() ? record_->text() : "";
  }
  std::string string() const { return std::string(text()); }
  int32_t integer() const { return vgsGetInt(record_); }
  double number() const { return vgsGetDouble(record_); }
  bool logical() const { return vgsGetLogical(record_); }
  int32_t day() const { return is_date() ? record_->payload.integer : 0; }

  // Another type silently gives the fallback.
  std::string_view text_or(std::string_view fallback) const { return is_text() ? record_->text() : fallback; }
  int32_t integer_or(int32_t fallback) const { return is_numeric() ? integer() : fallback; }
  double number_or(double fallback) const { return is_numeric() ? number() : fallback; }
  bool logical_or(bool fallback) const { return is_logical() ? logical() : fallback; }
  bool truth_or(bool fallback) const { return is_numeric_or_logical() ? logical() : fallback; }
  // A number held to [low, high] (see held_to); what is no number, and NaN, silently gives the fallback.
  int32_t integer_within(int32_t low, int32_t high, int32_t fallback) const;

  // Arrays. Subscripts count from 1; a wrong one raises 404 or 409. What is no array has no elements.
  int size() const { return is_array() ? record_->head()->ARR_DIM : 0; }
  template <WholeNumber N>
  Var operator[](N subscript) const;
  Elements elements() const;
  Var append(Value element) const;
  void resize(int size) const;

  Var operator[](Ivar variable) const;

 protected:
  constexpr explicit Value(DVvar& record) : record_(&record) {}

  DVvar* record_;

 private:
  std::string_view text_of_another_type() const;  // raises the error
};

class Var : public Value {
 public:
  constexpr explicit Var(DVvar* place) : Value(place) {}
  Var(const Var&) = default;

  Var& operator=(Value value);
  Var& operator=(const Var& other) { return *this = Value(other); }
  template <std::derived_from<Value> Handle>
  Var& operator=(const Handle& other) {
    return *this = Value(other);
  }

 protected:
  constexpr explicit Var(DVvar& place) : Value(place) {}
};

template <WholeNumber N>
Var Value::operator[](N subscript) const {
  return Var(dget_arr(record_, static_cast<int>(subscript)));
}

// `for (Var element : array.elements())`: the size is read again at every step, so the body may change it.
class Elements {
 public:
  struct End {};
  struct Iterator {
    Value array;
    int index;

    Var operator*() const { return Var(array->head()->ARR_BUFF[index]); }
    void operator++() { ++index; }
    bool operator!=(End) const { return index < array.size(); }
  };

  explicit Elements(Value array) : array_(array) {}
  Iterator begin() const { return {array_, 0}; }
  End end() const { return {}; }

 private:
  Value array_;
};

inline Elements Value::elements() const { return Elements(*this); }

// Copying a Held is an xBase assignment: it copies a text and shares an array, object or block.
class Held : public Var {
 public:
  Held() : Var(cre_var(Mode::plain, Type::nil)) {}
  explicit Held(Value value) : Held() { cpy_var(record_, value); }
  Held(const Held& other) : Held(Value(other)) {}
  ~Held() { del_var(record_); }

  using Var::operator=;
  Held& operator=(const Held& other) { return Var::operator=(Value(other)), *this; }
};

// Starts as NIL and is never released, so it is safe at namespace scope.
class Static : public Var {
 public:
  constexpr Static() : Var(storage_) {}
  Static(const Static&) = delete;

  using Var::operator=;

 private:
  DVvar storage_{.VAR_LINKS = 1};
};

// A temporary with the value that a place has now.
inline Value snapshot(Value value) { return copy_to_tmpvar(value); }

inline Value make_text(std::string_view text) { return text; }
inline Value make_number(double x, int decimals = kDefaultDecimals) { return cre_tmpnum(x, decimals); }
inline Value make_date(int32_t day) { return cre_tmpdate(day); }
Value make_pointer(void* pointer);
Value make_array(int size = 0);  // of NILs

// The array literal {a, b, c}.
template <class... Values>
Value array_of(const Values&... values) {
  DVvar* const elements[] = {Value(values).record()..., nullptr};
  return cscrearr(cre_tmpvar(), sizeof...(values), Fill::values, {elements, sizeof...(values)});
}

}  // namespace dv
