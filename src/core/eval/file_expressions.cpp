// Expressions that a file brought, such as the key and the condition of an index. Opening a file that someone sent must
// not run code: such an expression may compute, read fields and call the program's own functions, and nothing else.
#include "core/eval/evaluation.h"
#include "core/eval/evaluator.h"
#include "core/value/block.h"

namespace dv {
namespace evaluator {
namespace {

int refusals = 0;

// A file's own block, which runs with the file's restrictions in force.
class FileBlock final : public Routine {
 public:
  explicit FileBlock(std::string file) : file_(std::move(file)) {}

  DVvar* run(int argc, DVvar** argv, DVvar** captured) const override {
    const ScopedValue restricted(expression_file, &file_);
    return vgsBlockEval(captured[0], argc, argv);
  }

 private:
  std::string file_;
};

}  // namespace

bool refused_in_file(std::string_view what) {
  if (!expression_file) return false;
  ++refusals;
  const std::string text = format("%s is not allowed in an expression that a file holds;file '%s'",
                                  std::string(what).c_str(), expression_file->c_str());
  const ScopedValue own_code(expression_file, nullptr);  // the error block is the program's
  rtee_evalerror(Err::illegal_operation, text);
  return true;
}

}  // namespace evaluator

using evaluator::expression_file;

int refusals_in_files() { return evaluator::refusals; }

DVvar* make_block_from_file(std::string_view expression, const std::string& file) {
  const ScopedValue restricted(expression_file, &file);
  DVvar* const block = vgsMakeCodeblock(expression);
  if (!is_block(block->VAR_TYPE)) return block;
  DVvar* const captured[] = {cpy_tmpvar(block)};
  return set_bvar(cre_tmpvar(), std::make_unique<evaluator::FileBlock>(file), block->dec, captured, block->VAR_TYPE);
}

DVvar* exp_eval_from_file(std::string_view expression, const std::string& file) {
  const ScopedValue restricted(expression_file, &file);
  return exp_eval(expression);
}

}  // namespace dv
