#include "core/eval/evaluation.h"

#include <cstdlib>

namespace dv::evaluator {
namespace {

// Trees differ too much in depth for a count of evaluations to protect the stack. Each error under way adds room, so
// that an error block made from text can still run.
constexpr ptrdiff_t kStackBudget = 3 << 20;
constexpr ptrdiff_t kStackPerError = 256 << 10;

const Evaluation* innermost = nullptr;

const char* stack_position() { return static_cast<const char*>(__builtin_frame_address(0)); }

DVvar* raise_at(SourceLine where, Err number, std::string text) {
  if (std::getenv("DVMACRODBG")) text += format(";in %s/%d", where.file_name(), where.line);
  vgs_rte(number, text);
  return nullptr;
}

}  // namespace

Evaluation::Evaluation(std::string_view given, std::string_view expanded)
    : given_(given),
      expanded_(expanded),
      outer_(std::exchange(innermost, this)),
      stack_base_(outer_ ? outer_->stack_base_ : stack_position()) {}

Evaluation::~Evaluation() { innermost = outer_; }

DVvar* Evaluation::run(const Node& root) const {
  if (outer_ && stack_base_ - stack_position() > kStackBudget + error_nesting() * kStackPerError) {
    return rtee_evalerror(Err::macro_loop, "evaluations nested too deeply");
  }
  return root.value();
}

std::string Evaluation::description() {
  std::string text = "evaluating expression:;'" + std::string(innermost->given_) + "'";
  if (innermost->expanded_ != innermost->given_) {
    text += ";after expanding it to:;'" + std::string(innermost->expanded_) + "'";
  }
  return text;
}

DVvar* rtee_evalerror(Err number, std::string_view text, SourceLine where) {
  return raise_at(where, number, std::string(text) + ";" + Evaluation::description());
}

DVvar* yyerror(SourceLine where) { return raise_at(where, Err::syntax, Evaluation::description()); }

DVvar* sole_survivor(int mark, DVvar* result) {
  const bool counted = result->VAR_LINKS > 0;
  if (counted) ++result->VAR_LINKS;
  del_tmpvars(mark);
  return counted ? add_tmpvar(result) : result;
}

std::string significant(std::string_view name) { return upper_case(name.substr(0, kSignificantName)); }

DVvar* SymbolName::defined(DVvar* found) const {
  if (!found || found->VAR_STYPE == Mode::undeclared) {
    return rtee_evalerror(Err::undefined_variable, "access of undefined variable " + shown());
  }
  return found->VAR_TYPE == Type::error ? nullptr : found;
}

}  // namespace dv::evaluator
