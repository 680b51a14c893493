// What can be assigned to: names, elements and instance variables.
#include "core/eval/evaluation.h"
#include "core/object/dispatch.h"
#include "core/value/array.h"

namespace dv::evaluator {
namespace {

// A block parameter hides all else. A field hides a memory variable, but only when it is read.
class Variable final : public Node {
 public:
  explicit Variable(std::string_view name) : name_(name) {}

  DVvar* value() const override {
    if (DVvar* parameter = rtee_blockparam(name_.text())) return name_.defined(parameter);
    const int symbol = name_.symbol();
    return name_.defined(symbol == kNoSymbol ? nullptr : vgs_getvar(symbol));
  }

  DVvar* place() const override {
    DVvar* parameter = rtee_blockparam(name_.text());
    return parameter ? parameter : name_.created();
  }

  DVvar* reference() const override {
    DVvar* found = value();
    if (!found || !found->is_field()) return found;
    return rtee_evalerror(Err::illegal_value, "cannot pass field by reference " + name_.shown());
  }

  bool is_inert() const override { return true; }

 private:
  SymbolName name_;
};

class Element final : public Node {
 public:
  Element(Tree array, Tree subscript) : array_(std::move(array)), subscript_(std::move(subscript)) {}

  DVvar* value() const override {
    DVvar* array = array_->value();
    if (!array) return nullptr;
    array = outlasting(*subscript_, array);
    DVvar* subscript = subscript_->value();
    if (!subscript) return nullptr;

    DVvar* element = csgetarv(array, subscript);
    return element == vgs_nil ? nullptr : element;  // the shared NIL is never an element
  }

 private:
  Tree array_, subscript_;
};

class Member final : public Node {
 public:
  Member(Tree object, std::string_view name) : object_(std::move(object)), name_(lower_case(significant(name))) {}

  DVvar* value() const override {
    DVvar* object = object_->value();
    return object ? vgsNoIVar(hold(object), name_, false, nullptr) : nullptr;
  }

  DVvar* assign(const Node& source, CompoundOperator compound) const override {
    DVvar* object = object_->value();
    if (!object) return nullptr;
    object = hold(outlasting(source, object));
    DVvar* given = source.value();
    if (!given) return nullptr;

    given = cpy_tmpvar(given);
    if (compound) given = checked(compound(vgsNoIVar(object, name_, false, nullptr), given, false));
    return given ? vgsNoIVar(object, name_, false, given) : nullptr;
  }

  // What an ACCESS method answers may be only a copy, so the new value is written back.
  DVvar* step(UnaryOperator apply) const override {
    DVvar* object = object_->value();
    if (!object) return nullptr;
    DVvar* stepped = cpy_tmpvar(vgsNoIVar(hold(object), name_, false, nullptr));
    DVvar* answer = checked(apply(stepped));
    if (answer) vgsNoIVar(object, name_, false, copy_to_tmpvar(stepped));
    return answer;
  }

 private:
  Tree object_;
  std::string name_;
};

}  // namespace

DVvar* Node::assign(const Node& source, CompoundOperator compound) const {
  DVvar* target = place();
  if (!target) return nullptr;
  if (!source.is_inert()) hold(target);
  DVvar* given = source.value();
  if (!given) return nullptr;
  return checked(compound ? compound(target, given, true) : cpy_var(target, given));
}

DVvar* Node::step(UnaryOperator apply) const {
  DVvar* target = place();
  return target ? checked(apply(target)) : nullptr;
}

Tree variable_node(std::string_view name) { return std::make_unique<Variable>(name); }

Tree element_node(Tree array, Tree subscript) {
  return std::make_unique<Element>(std::move(array), std::move(subscript));
}

Tree member_node(Tree object, std::string_view name) { return std::make_unique<Member>(std::move(object), name); }

}  // namespace dv::evaluator
