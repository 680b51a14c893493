// Code blocks made from text. They capture nothing: every name but a parameter is looked up when the block runs.
#include "core/eval/evaluation.h"
#include "core/eval/evaluator.h"
#include "core/value/block.h"

namespace dv {
namespace evaluator {
namespace {

// A parameter is a variable, so that no operator takes it for a temporary to overwrite.
DVvar* as_parameter(DVvar* argument) {
  if (argument->VAR_STYPE == Mode::constant || argument->is_field()) argument = copy_to_tmpvar(argument);
  if (owning(argument->VAR_STYPE) == Mode::temporary) {
    argument->VAR_STYPE = is_borrowed(argument->VAR_STYPE) ? Mode::borrowed_plain : Mode::plain;
  }
  return hold(argument);
}

DVvar* run_with(const BlockCode& code, std::span<DVvar* const> arguments) {
  Records values(code.parameters.size());
  for (size_t i = 0; i < code.parameters.size(); ++i) {
    values[i] = as_parameter(i < arguments.size() ? arguments[i] : vgs_nil);
  }
  ScopedValue bound(parameters_in_force, {code.parameters, values.data(), arguments});
  return Evaluation(code.text, code.text).run(*code.body);
}

class MacroBlock final : public Routine {
 public:
  explicit MacroBlock(std::shared_ptr<const BlockCode> code) : code_(std::move(code)) {}

  DVvar* run(int argc, DVvar** argv, DVvar**) const override {
    const int mark = tmpvar_cnt;
    DVvar* result = or_error(run_with(*code_, {argv, static_cast<size_t>(argc)}));
    // A variable is copied, or the next evaluation would change the answer of this one.
    return result->is_field() ? sole_survivor(mark, result) : keep_result(mark, result);
  }

 private:
  std::shared_ptr<const BlockCode> code_;
};

}  // namespace

Tree block_node(BlockCode code) {
  return operation([code = std::make_shared<const BlockCode>(std::move(code))] {
    const auto parameters = static_cast<int>(code->parameters.size());
    return set_bvar(cre_tmpvar(), std::make_unique<MacroBlock>(code), parameters, {}, Type::macro_block);
  });
}

Tree inline_block_node(BlockCode code) {
  return operation([code = std::move(code)] { return run_with(code, parameters_in_force.arguments); });
}

}  // namespace evaluator

DVvar* rtee_blockeval(int argc, DVvar** argv) { return vgsBlockEval(argv[0], argc - 1, argv + 1); }

}  // namespace dv
