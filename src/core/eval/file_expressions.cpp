// Expressions that a file brought, such as the key and the condition of an index. Opening a file that someone sent must
// not run code: such an expression may compute, read fields and call the program's own functions, and nothing else,
// and one evaluation of it makes and does only so much (core/value/budget.h). Its text is taken as it stands, as one
// expression without code blocks: no macro is expanded in it, and nothing is added around it that it could close.
#include "core/eval/evaluation.h"
#include "core/eval/evaluator.h"
#include "core/eval/parser.h"

namespace dv {
namespace evaluator {
namespace {

int refusals = 0;

// The budget of the outermost evaluation of a file's expression under way, which own code called from it keeps.
Budget* whole_evaluation = nullptr;

std::string refusal_text(std::string_view what) {
  return format("%s is not allowed in an expression that a file holds;file '%s'", std::string(what).c_str(),
                expression_file->c_str());
}

}  // namespace

FileRules::FileRules(const std::string& file)
    : file_(expression_file, &file),
      budget_(budget_in_force, whole_evaluation ? whole_evaluation : &own_),
      whole_(whole_evaluation, budget_in_force) {}

bool refused_in_file(std::string_view what) {
  if (!expression_file) return false;
  ++refusals;
  rtee_evalerror(Err::illegal_operation, refusal_text(what));
  return true;
}

bool took_step() {
  const Cost cost = afford(&Budget::steps, 1);
  if (cost == Cost::refused) {
    rtee_evalerror(Err::illegal_operation, refusal_text(format("taking more than %zu steps", Budget::kSteps)));
  }
  return cost == Cost::afforded;
}

}  // namespace evaluator

int refusals_in_files() { return evaluator::refusals + overdrafts; }

DVvar* make_block_from_file(std::string_view expression, const std::string& file) {
  using namespace evaluator;
  const FileRules rules(file);
  auto code = std::make_shared<BlockCode>();
  code->text = until_nul(expression);
  Parsed parsed = parse(code->text, Grammar::without_blocks);
  const Evaluation evaluation(code->text, code->text);
  if (parsed.skipped.macros > 0) {
    refused_in_file("a macro");
    return vgs_errval;
  }
  if (!parsed.well_formed) {
    ++refusals;
    return or_error(
        rtee_evalerror(Err::syntax, format("not one expression without code blocks;file '%s'", file.c_str())));
  }
  code->body = std::move(parsed.root);
  return make_block(std::move(code), &file);
}

}  // namespace dv
