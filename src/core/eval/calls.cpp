// Calls of functions and methods.
#include "core/author/value.h"
#include "core/eval/evaluation.h"
#include "core/eval/evaluator.h"
#include "core/link/linker.h"
#include "core/object/dispatch.h"

namespace dv::evaluator {
namespace {

DVvar* passed(const Argument& argument) {
  DVvar* v = argument.passing == Passing::by_reference ? argument.tree->reference() : argument.tree->value();
  if (!v) return nullptr;
  return argument.passing == Passing::by_value && v->VAR_TYPE != Type::array ? cpy_tmpvar(v) : hold(v);
}

// An array goes as the very record that holds it, unless a later argument stores something else there.
bool collect(const Arguments& arguments, Records& values) {
  Records arrays_as_read(arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    values[i] = passed(arguments[i]);
    if (!values[i]) return false;
    const bool is_array_value = arguments[i].passing == Passing::by_value && values[i]->VAR_TYPE == Type::array;
    arrays_as_read[i] = is_array_value ? cpy_tmpvar(values[i]) : nullptr;
  }
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arrays_as_read[i] && !Value(arrays_as_read[i]).is_same(values[i])) values[i] = arrays_as_read[i];
  }
  return true;
}

// Evaluates the arguments and hands them to `callee`. Of all the temporaries only the answer is left.
template <class Callee>
DVvar* invoke(const std::string& name, const Arguments& arguments, Callee callee) {
  const int mark = tmpvar_cnt;
  Records values(arguments.size());
  if (!collect(arguments, values)) return nullptr;
  DVvar* answer = callee(values.count(), arguments.empty() ? nullptr : values.data());
  if (!answer) return rtee_evalerror(Err::illegal_value, "function returned zero pointer " + name);
  // A function that answers the error value may have run out of the budget, which ends the evaluation.
  if (answer == vgs_errval && is_spent()) return nullptr;
  return sole_survivor(mark, answer);
}

class Call final : public Node {
 public:
  Call(std::string_view name, Arguments arguments) : name_(lower_case(name)), arguments_(std::move(arguments)) {}

  DVvar* value() const override {
    if (!entry_) entry_ = function_entry(vgsExpandShortName(name_));
    if (!entry_) return rtee_evalerror(Err::undefined_function, "access of undefined function " + name_);
    if (entry_->reach == Reach::acts && refused_in_file("function '" + name_ + "'")) return nullptr;
    if (!took_step()) return nullptr;
    // The program's own functions are its own code, which a file's restrictions do not bind; the arguments that the
    // file's text gives them are still the file's.
    return invoke(name_, arguments_, [this](int argc, DVvar** argv) {
      if (entry_->reach != Reach::own_code) return entry_->function(argc, argv);
      const OwnCode own_code;
      return entry_->function(argc, argv);
    });
  }

 private:
  std::string name_;
  Arguments arguments_;
  mutable const FunctionEntry* entry_ = nullptr;  // the function table never changes
};

}  // namespace

Tree call_node(std::string_view function, Arguments arguments) {
  return std::make_unique<Call>(function, std::move(arguments));
}

Tree message_node(Tree object, std::string_view message, Arguments arguments) {
  arguments.insert(arguments.begin(), {std::move(object)});
  return operation([name = lower_case(message), arguments = std::move(arguments)]() -> DVvar* {
    if (refused_in_file("message '" + name + "'")) return nullptr;
    return invoke(name, arguments, [&](int argc, DVvar** argv) { return csnodome(name, false, argc, argv); });
  });
}

}  // namespace dv::evaluator
