#include "core/author/class.h"

#include <algorithm>

#include "core/author/class_definition.h"
#include "core/error/raise.h"
#include "core/object/dispatch.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

constinit const ClassEntry* first_class = nullptr;

std::string stored_name(std::string_view name) { return lower_case(name.substr(0, kSignificantName)); }

// A later member of the same name and kind replaces an earlier one.
void add_member(ClassDefinition& c, std::string name, MemberKind kind, Body body, int parameters) {
  const char* ending = kind == MemberKind::access ? "_ac" : kind == MemberKind::assign ? "_as" : "_me";
  Member member{name, kind, std::move(body), parameters, &c, c.name + ":" + name + ending};
  const auto known = std::find_if(c.own_members.begin(), c.own_members.end(),
                                  [&](const Member& other) { return other.kind == kind && other.name == name; });
  if (known == c.own_members.end()) {
    c.own_members.push_back(std::move(member));
  } else {
    *known = std::move(member);
  }
}

Value assign_property(Method& m, const Property& property) {
  const Value given = m.args[1];
  const Value previous = property.answers == Answer::previous ? snapshot(property.place.in(m.self)) : Value();
  if (property.accepts.allows(m.self, given)) {
    property.place.in(m.self) = given;
    if (property.after) property.after(m);
  }
  if (property.answers == Answer::given) return given;
  return property.answers == Answer::stored ? Value(property.place.in(m.self)) : previous;
}

Value new_object(const ClassDefinition& c) {
  DVvar* object = cre_object(c.element_count - kFirstVariableElement, c.descriptor, c.method_table);
  object->VAR_STYPE = Mode::plain;
  for (const InstanceVariable& variable : c.variables) {
    const bool has_initial = !std::holds_alternative<std::monostate>(variable.initial);
    cssdefau(object, variable.element, variable.type, has_initial ? value_of(variable.initial).record() : nullptr);
  }
  for (const PropertySlot& property : c.properties) {
    vgsDoSpecial(object, property.element, property.storage, property.access, property.assign);
  }
  return object;
}

}  // namespace

Value value_of(const Literal& literal) {
  return std::visit(
      []<class T>(T constant) -> Value {
        if constexpr (std::same_as<T, std::monostate>) {
          return {};
        } else {
          return constant;
        }
      },
      literal);
}

Body answers(Literal constant) {
  return [constant](Method&) { return value_of(constant); };
}

bool Rule::allows(Value self, Value value) const {
  if (value.type() == Type::nil || (nil_too && value.is_nil())) return nil_too || (type == Type::nil && !test);
  if (type != Type::nil && !same_family(type, value.type())) return false;
  if (value.is_numeric() && value.number() < minimum) return false;
  return !test || test(self, value);
}

Class& Class::parent(const char* class_name) {
  definition_.parent = &ClassEntry::definition_of(class_name);
  return *this;
}

Class& Class::public_name(const char* name) {
  definition_.public_name = stored_name(name);
  return *this;
}

Class& Class::letter(char class_letter) {
  definition_.letter = class_letter;
  return *this;
}

Class& Class::variable(Ivar variable, Type type, Literal initial) {
  definition_.own_variables.push_back({stored_name(variable.name), type, initial, false});
  return *this;
}

Class& Class::exported(Ivar variable, Type type, Literal initial) {
  definition_.own_variables.push_back({stored_name(variable.name), type, initial, true});
  return *this;
}

Class& Class::method(std::string_view name, Body body, int parameters) {
  add_member(definition_, lower_case(name), MemberKind::method, std::move(body), parameters);
  return *this;
}

Class& Class::access(std::string_view name, Body body) {
  add_member(definition_, stored_name(name), MemberKind::access, std::move(body), 0);
  return *this;
}

Class& Class::assign(std::string_view name, Body body) {
  add_member(definition_, stored_name(name), MemberKind::assign, std::move(body), 0);
  return *this;
}

Class& Class::method_first(std::string_view name) {
  definition_.leading_methods.push_back(lower_case(name));
  return *this;
}

Class& Class::read_only(std::string_view name, Place place) {
  return access(name, [place](Method& m) { return place.in(m.self); });
}

Class& Class::property(std::string_view name, const Property& property) {
  return read_only(name, property.place).assign(name, [property](Method& m) { return assign_property(m, property); });
}

ClassEntry::ClassEntry(const char* name, void (*define)(Class&))
    : name_(name), define_(define), next_(std::exchange(first_class, this)) {}

const ClassDefinition& ClassEntry::definition_of(std::string_view class_name) {
  for (const ClassEntry* entry = first_class; entry; entry = entry->next_) {
    if (equal_ignoring_case(entry->name_, class_name)) return entry->definition();
  }
  vgs_rte_fatal(Err::illegal_object_class, format("class '%s' is not linked", std::string(class_name).c_str()));
}

const ClassDefinition& ClassEntry::definition() const {
  if (!definition_) {
    definition_ = new ClassDefinition{.name = stored_name(name_)};
    Class builder(*definition_);
    define_(builder);
    lay_out(*definition_);
  }
  return *definition_;
}

bool ClassEntry::made(Value object) const { return definition_ && &descriptor_of(object) == &definition_->descriptor; }

Value ClassEntry::create(Args args) const {
  const ClassDefinition& c = definition();
  Frame frame(name_, c.name.c_str(), kNoLine, args);
  frame.returns(Type::object);
  return frame.finish(csdoinit(new_object(c), args.count(), args.vector()));
}

}  // namespace dv
