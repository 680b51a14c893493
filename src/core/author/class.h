// Defining classes.
//
//   constexpr Ivar kCount{"count"}, kLimit{"nlimit"};
//
//   Value advance(Method& m) {
//     Var count = m.self[kCount];
//     count += m.args.integer_or(1, 1);
//     if (count > m.self[kLimit]) send(m.self, "overflow", count);
//     return count;
//   }
//
//   DV_CLASS(_Counter, _counternew) {
//     c.parent("_Gauge")
//         .variable(kCount, Type::integer)
//         .variable(kLimit, Type::integer, 10)
//         .property("limit", {.place = kLimit, .accepts = at_least(1)})
//         .method("advance", advance);
//   }
//
// Element and slot numbers are derived: a root class numbers both in the order of the names, a subclass keeps its
// parent's numbers and appends its own. Variable and property names count ten characters, method names are whole.
#pragma once

#include <functional>
#include <limits>
#include <variant>

#include "core/author/call.h"
#include "core/author/procedure.h"
#include "core/object/descriptor.h"

namespace dv {

struct Member;
struct ClassDefinition;

// The frame of a running method. Self is argument 0, so the parameters, and the value of an ASSIGN, count from 1.
class Method : public Frame {
 public:
  Method(const Member& member, Args arguments);

  std::string_view name() const;

  // The nearest implementation above the class that defines the running method.
  template <class... A>
  Value super(Name message, A&&... arguments) {
    Passed<sizeof...(A)> passed(std::forward<A>(arguments)...);
    return passed.answer(super_with(message, passed));
  }
  Value super_with(Name message, Args arguments);  // they lack self
  Value inherited();  // the overridden method, ACCESS or ASSIGN, with the arguments as received

  const Value self;

 private:
  const Member& member_;
};

// The code of a member: a function or lambda of `Method&`, which answers self when it returns nothing; or a function
// of `Args`, which like a native built-in runs without a frame.
class Body {
 public:
  Body(Value (*framed)(Method&));
  Body(void (*framed)(Method&));
  Body(Value (*native)(Args)) : native_(native) {}

  template <std::invocable<Method&> Lambda>
  requires std::is_class_v<Lambda> Body(Lambda lambda)
      : framed_([lambda](Method& m) -> Value {
          if constexpr (std::is_void_v<decltype(lambda(m))>) {
            return lambda(m), m.self;
          } else {
            return lambda(m);
          }
        }) {}

  DVvar* run(const Member& member, Args args) const;

 private:
  std::function<Value(Method&)> framed_;
  Value (*native_)(Args) = nullptr;
};

// A value that a class definition can hold: NIL, a logical, an integer, a number or a text.
using Literal = std::variant<std::monostate, bool, int, double, const char*>;

Body answers(Literal constant);  // a member that does nothing but answer

// Where a property keeps its value: an instance variable, or a position in an array that one holds.
struct Place {
  constexpr Place(Ivar holder) : variable(holder) {}
  template <WholeNumber N>
  constexpr Place(Ivar array, N subscript) : variable(array), position(static_cast<int>(subscript)) {}

  Var in(Value object) const { return position ? object[variable][position] : object[variable]; }

  Ivar variable;
  int position = 0;
};

// Which values an ASSIGN takes. It ignores the others.
struct Rule {
  Type type = Type::nil;  // and its family; any by default
  bool nil_too = false;
  double minimum = -std::numeric_limits<double>::infinity();
  bool (*test)(Value self, Value value) = nullptr;  // asked last, and never about NIL

  bool allows(Value self, Value value) const;
};

constexpr Rule only(Type type) { return {type}; }
constexpr Rule at_least(double minimum) { return {Type::number, false, minimum}; }
constexpr Rule or_nil(Rule rule) { return rule.nil_too = true, rule; }

enum class Answer { given, stored, previous, nil };

struct Property {
  Place place;
  Rule accepts = {};
  void (*after)(Method&) = nullptr;  // runs when a value was stored
  Answer answers = Answer::given;    // of the ASSIGN
};

class Class {
 public:
  explicit Class(ClassDefinition& definition) : definition_(definition) {}

  Class& parent(const char* class_name);
  Class& public_name(const char* name);  // shared by the variants of a class for each i/o mode
  Class& letter(char class_letter);      // in the descriptor's header; inherited, and 'U' in a root

  // A typed variable starts as the empty value of its type and keeps the type. Only an exported one can be reached by
  // name. A variable that is named like a property is that property's storage.
  Class& variable(Ivar variable, Type type = Type::nil, Literal initial = {});
  Class& exported(Ivar variable, Type type = Type::nil, Literal initial = {});

  Class& method(std::string_view name, Body body, int parameters = 0);  // the count is only shown
  Class& access(std::string_view name, Body body);
  Class& assign(std::string_view name, Body body);
  // A name's members take their slots as ACCESS, ASSIGN, method; after this call its method comes first.
  Class& method_first(std::string_view name);

  Class& property(std::string_view name, const Property& property);
  Class& read_only(std::string_view name, Place place);

 private:
  ClassDefinition& definition_;
};

// A class as its module registers it. Descriptor and method table are built at the first use.
class ClassEntry : Pinned {
 public:
  ClassEntry(const char* name, void (*define)(Class&));

  Value create(Args args) const;  // a new object that was sent `init`
  // Whether `object` is an instance of this class itself, and not of a subclass.
  bool made(Value object) const;

  static const ClassDefinition& definition_of(std::string_view class_name);

 private:
  const ClassDefinition& definition() const;

  const char* name_;
  void (*define_)(Class&);
  const ClassEntry* next_;
  mutable ClassDefinition* definition_ = nullptr;
};

}  // namespace dv

// Defines a class and its class function. The body sees `Class& c`; a large class hands it on to its other files.
#define DV_CLASS(name, function)                                          \
  static void dv_define_##name(::dv::Class& c);                           \
  static const ::dv::ClassEntry dv_class_##name(#name, dv_define_##name); \
  DV_BUILTIN(function) { return dv_class_##name.create(args); }           \
  static void dv_define_##name(::dv::Class& c)
