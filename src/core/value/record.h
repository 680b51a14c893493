// The record that holds every value and every variable. core/author/value.h is the comfortable way to use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dv {

struct DVvar;
struct WorkArea;

enum class Type : char {
  text = 'C',
  short_text = 'E',  // up to kInlineText characters, held in the record
  memo = 'M',
  variable_text = 'V',  // of a variable-length field; `isNil` holds the kind of the stored value
  number = 'N',
  float_number = 'F',
  integer = 'I',
  small_integer = 'i',
  logical = 'L',
  date = 'D',
  array = 'A',
  object = 'O',
  class_object = 'u',  // only as a declared type: an object of a named class
  block = 'B',
  macro_block = 'b',  // made from text by the evaluator
  nil = 'U',          // as a declared type: any value
  pointer = '?',
  screen = 'S',
  word = 'W',
  property = '*',
  error = '#',
};

// A lower-case letter means that the contents are borrowed: releasing them frees nothing.
enum class Mode : char {
  constant = 'C',
  field = 'F',
  borrowed_field = 'f',
  field_alias = 'G',
  borrowed_field_alias = 'g',
  temporary = 'T',
  borrowed_temporary = 't',
  plain = 'N',
  borrowed_plain = 'n',
  local = 'L',
  fixed = 'S',  // keeps its type
  borrowed_fixed = 's',
  bound = 'V',  // a temporary that became a variable
  borrowed_bound = 'v',
  protected_member = 'M',
  protected_variable = 'P',
  undeclared = 'U',
};

constexpr char letter(Type type) { return static_cast<char>(type); }
constexpr char letter(Mode mode) { return static_cast<char>(mode); }

constexpr char kBorrowedBit = 'a' - 'A';
constexpr bool is_borrowed(Mode mode) { return (letter(mode) & kBorrowedBit) != 0; }
constexpr Mode owning(Mode mode) { return static_cast<Mode>(letter(mode) & ~kBorrowedBit); }
constexpr Mode borrowing(Mode mode) { return static_cast<Mode>(letter(mode) | kBorrowedBit); }

constexpr bool is_text(Type t) {
  return t == Type::text || t == Type::short_text || t == Type::memo || t == Type::variable_text;
}
constexpr bool is_double(Type t) { return t == Type::number || t == Type::float_number; }
constexpr bool is_integer(Type t) { return t == Type::integer || t == Type::small_integer; }
constexpr bool is_numeric(Type t) { return is_double(t) || is_integer(t); }
constexpr bool is_numeric_or_logical(Type t) { return is_numeric(t) || t == Type::logical; }
constexpr bool is_block(Type t) { return t == Type::block || t == Type::macro_block; }
constexpr bool is_object(Type t) { return t == Type::object || t == Type::class_object; }
constexpr bool has_head(Type t) { return t == Type::array || t == Type::object || is_block(t); }

// Whether a value of one type may stand where the other is declared.
constexpr bool same_family(Type a, Type b) {
  return a == b || (is_text(a) && is_text(b)) || (is_numeric(a) && is_numeric(b)) || (is_block(a) && is_block(b)) ||
         (is_object(a) && is_object(b));
}

constexpr int kInlineText = 7;
constexpr int kMaxElements = 65535;
constexpr size_t kMaxText = INT32_MAX - 1;
constexpr int kNoWidth = -1;
constexpr int kNoSymbol = -1;

// The calling form of every built-in, procedure and method. Arguments and result are borrowed.
using Function = DVvar* (*)(int argc, DVvar** argv);

// What a code block or a method slot runs.
class Routine {
 public:
  virtual ~Routine() = default;
  virtual DVvar* run(int argc, DVvar** argv, DVvar** captured) const = 0;
  // The same for a caller that does not take the result, which the routine then need not keep for it.
  virtual void run_for_effect(int argc, DVvar** argv, DVvar** captured) const { run(argc, argv, captured); }
};

// The contents that all holders of one array, object or code block share.
struct ARR_HEAD {
  uint32_t ARR_LINKS;
  int32_t ARR_DIM;
  int32_t capacity;
  DVvar** ARR_BUFF;              // one holder on each element; a block's elements are its captured variables
  const Routine* owned_routine;  // deleted with the head
};

struct DVvar {
  Type VAR_TYPE = Type::nil;
  Mode VAR_STYPE = Mode::plain;
  uint8_t dec = 0;    // decimals of a number; parameter count of a block
  uint8_t isNil = 0;  // 1: the typed empty value of a variable that was never assigned
  int32_t len = 0;    // text: characters + 1; number: display width or kNoWidth
  uint32_t VAR_LINKS = 0;
  int32_t symbol = kNoSymbol;  // the name it is bound to; of a field variable, the field's number
  int32_t level = 0;           // call depth at creation; 0 for a PUBLIC

  union Payload {
    struct {
      char* data;       // terminated, unless it is borrowed from a record buffer
      size_t capacity;  // characters that fit before the terminator; 0 when borrowed
    } text;
    char inline_text[kInlineText + 1];
    int32_t integer;  // also a logical, a day number, a word
    double number;
    struct {
      ARR_HEAD* head;
      const Routine* routine;  // of a block
    } shared;
    void* pointer;  // also a saved screen
    struct {
      int32_t storage, access, assign;  // element and method slots; -1 for none
    } property;
  } payload = {};

  DVvar* field_link = nullptr;  // joins a field-alias variable and its field variable
  WorkArea* area = nullptr;     // of a field variable

  // Unchecked views: the caller knows the type.
  char* chars() { return VAR_TYPE == Type::short_text ? payload.inline_text : payload.text.data; }
  std::string_view text() const {
    return {VAR_TYPE == Type::short_text ? payload.inline_text : payload.text.data, len > 0 ? len - size_t{1} : 0};
  }
  ARR_HEAD* head() const { return payload.shared.head; }

  bool is_unset() const { return isNil != 0 && VAR_TYPE != Type::variable_text; }
  bool is_nil() const { return VAR_TYPE == Type::nil || is_unset(); }
  bool is_field() const { return owning(VAR_STYPE) == Mode::field; }
  bool is_field_alias() const { return owning(VAR_STYPE) == Mode::field_alias; }
};

// Shared constants: never changed, never freed.
extern DVvar* const vgs_nil;
extern DVvar* const vgs_true;
extern DVvar* const vgs_false;
extern DVvar* const vgs_errval;  // answered by whatever refused or failed after raising its error
extern DVvar* const vgs_empty_str;
extern DVvar* const vgs_empty_date;
extern DVvar* const vgs_zero;
extern DVvar* const vgs_int_zero;
extern DVvar* const vgs_int_one;
extern DVvar* const vgs_int_minus_one;
extern DVvar* const vgs_nil_block;
extern DVvar* const vgs_true_block;

DVvar* vgs_nil_block_fn(int argc, DVvar** argv);
DVvar* vgs_true_block_fn(int argc, DVvar** argv);

}  // namespace dv
