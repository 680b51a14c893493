// Calls of functions and methods.
#include "core/eval/evaluation.h"
#include "core/eval/evaluator.h"
#include "core/link/linker.h"
#include "core/object/dispatch.h"

namespace dv::evaluator {
namespace {

DVvar* held(DVvar* v) { return v ? hold(v) : nullptr; }

// Evaluates the arguments and hands them to `callee`. Of all the temporaries only the answer is left.
template <class Callee>
DVvar* invoke(const std::string& name, const Trees& arguments, Callee callee) {
  const int mark = tmpvar_cnt;
  Records values(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    values[i] = arguments[i]->value();
    if (!values[i]) return nullptr;
  }
  DVvar* answer = callee(values.count(), arguments.empty() ? nullptr : values.data());
  if (!answer) return rtee_evalerror(Err::illegal_value, "function returned zero pointer " + name);
  return sole_survivor(mark, answer);
}

class Call final : public Node {
 public:
  Call(std::string_view name, Trees arguments) : name_(lower_case(name)), arguments_(std::move(arguments)) {}

  DVvar* value() const override {
    if (!function_) function_ = function_named(vgsExpandShortName(name_));
    if (!function_) return rtee_evalerror(Err::undefined_function, "access of undefined function " + name_);
    return invoke(name_, arguments_, function_);
  }

 private:
  std::string name_;
  Trees arguments_;
  mutable Function function_ = nullptr;  // the function table never changes
};

}  // namespace

Tree by_value_node(Tree argument) {
  return operation([argument = std::move(argument)]() -> DVvar* {
    DVvar* v = argument->value();
    if (!v) return nullptr;
    return v->VAR_TYPE == Type::array ? hold(v) : cpy_tmpvar(v);
  });
}

Tree by_reference_node(Tree argument) {
  return operation([argument = std::move(argument)] { return held(argument->reference()); });
}

Tree as_it_is_node(Tree argument) {
  return operation([argument = std::move(argument)] { return held(argument->value()); });
}

Tree call_node(std::string_view function, Trees arguments) {
  return std::make_unique<Call>(function, std::move(arguments));
}

Tree message_node(Tree object, std::string_view message, Trees arguments) {
  arguments.insert(arguments.begin(), by_value_node(std::move(object)));
  return operation([name = lower_case(message), arguments = std::move(arguments)] {
    return invoke(name, arguments, [&](int argc, DVvar** argv) { return csnodome(name, false, argc, argv); });
  });
}

}  // namespace dv::evaluator
