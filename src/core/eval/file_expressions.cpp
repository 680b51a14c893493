// Expressions that a file brought, such as the key and the condition of an index. Opening a file that someone sent must
// not run code: such an expression may compute, read fields and call the program's own functions, and nothing else.
#include "core/eval/evaluation.h"
#include "core/eval/evaluator.h"
#include "core/value/access.h"
#include "core/value/block.h"

namespace dv {
namespace evaluator {
namespace {

int refusals = 0;

// The texts of one run: a memo field or two, and what is made of them. Anything more only takes memory away.
constexpr size_t kTextBudget = size_t{8} << 20;

// What is in force while a file's expression is made or runs.
class Restrictions : Pinned {
 public:
  explicit Restrictions(const std::string& file)
      : file_(expression_file, &file), budget_(text_budget, std::min(text_budget, kTextBudget)) {}

 private:
  ScopedValue<const std::string*> file_;
  ScopedValue<size_t> budget_;
};

// A file's own block, which runs with the file's restrictions in force.
class FileBlock final : public Routine {
 public:
  explicit FileBlock(std::string file) : file_(std::move(file)) {}

  DVvar* run(int argc, DVvar** argv, DVvar** captured) const override {
    const Restrictions restricted(file_);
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
  rtee_evalerror(Err::illegal_operation, text);
  return true;
}

}  // namespace evaluator

using evaluator::expression_file;

int refusals_in_files() { return evaluator::refusals; }

DVvar* make_block_from_file(std::string_view expression, const std::string& file) {
  const evaluator::Restrictions restricted(file);
  DVvar* const block = vgsMakeCodeblock(expression);
  if (!is_block(block->VAR_TYPE)) return block;
  DVvar* const captured[] = {cpy_tmpvar(block)};
  return set_bvar(cre_tmpvar(), std::make_unique<evaluator::FileBlock>(file), block->dec, captured, block->VAR_TYPE);
}

DVvar* exp_eval_from_file(std::string_view expression, const std::string& file) {
  const evaluator::Restrictions restricted(file);
  return exp_eval(expression);
}

}  // namespace dv
