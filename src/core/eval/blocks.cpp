// Code blocks made from text. They capture nothing: every name but a parameter is looked up when the block runs.
#include <optional>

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
  const Evaluation evaluation(code.text, code.text);
  return took_step() ? evaluation.run(*code.body) : nullptr;
}

// A block made while a file's expression runs keeps that file's rules wherever it runs, also when the program's own
// code runs it.
class MacroBlock final : public Routine {
 public:
  MacroBlock(std::shared_ptr<const BlockCode> code, const std::string* file)
      : code_(std::move(code)), file_(file ? std::optional<std::string>(*file) : std::nullopt) {}

  DVvar* run(int argc, DVvar** argv, DVvar**) const override {
    return file_ ? run_by_file_rules(argc, argv) : run_here(argc, argv);
  }

 private:
  DVvar* run_here(int argc, DVvar** argv) const {
    const int mark = tmpvar_cnt;
    DVvar* result = or_error(run_with(*code_, {argv, static_cast<size_t>(argc)}));
    // A variable is copied, or the next evaluation would change the answer of this one.
    return result->is_field() ? sole_survivor(mark, result) : keep_result(mark, result);
  }

  // Apart, so that the program's own blocks do not take the stack that the rules need.
  [[gnu::noinline]] DVvar* run_by_file_rules(int argc, DVvar** argv) const {
    const FileRules rules(*file_);
    return run_here(argc, argv);
  }

  std::shared_ptr<const BlockCode> code_;
  std::optional<std::string> file_;
};

}  // namespace

DVvar* make_block(std::shared_ptr<const BlockCode> code, const std::string* file) {
  const auto parameters = static_cast<int>(code->parameters.size());
  return set_bvar(cre_tmpvar(), std::make_unique<MacroBlock>(std::move(code), file), parameters, {}, Type::macro_block);
}

Tree block_node(BlockCode code) {
  return operation(
      [code = std::make_shared<const BlockCode>(std::move(code))] { return make_block(code, expression_file); });
}

Tree inline_block_node(BlockCode code) {
  return operation([code = std::move(code)] { return run_with(code, parameters_in_force.arguments); });
}

}  // namespace evaluator

DVvar* rtee_blockeval(int argc, DVvar** argv) { return vgsBlockEval(argv[0], argc - 1, argv + 1); }

}  // namespace dv
