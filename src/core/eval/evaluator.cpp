#include "core/eval/evaluator.h"

#include <cstdio>
#include <unordered_map>

#include "core/author/procedure.h"
#include "core/eval/evaluation.h"
#include "core/eval/macro.h"
#include "core/eval/parser.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"
#include "core/value/display.h"

namespace dv {
namespace {

using namespace evaluator;

constexpr size_t kCachedTexts = 1024;

struct Program {
  std::string text;
  Parsed parsed;
};

// A full cache starts afresh; a running program is shared and survives that.
std::shared_ptr<const Program> program_for(std::string_view text) {
  // Never destroyed: EXIT procedures evaluate texts while the process ends.
  static auto& cache = *new std::unordered_map<std::string_view, std::shared_ptr<const Program>>;
  if (const auto found = cache.find(text); found != cache.end()) return found->second;

  if (cache.size() >= kCachedTexts) cache.clear();
  auto program = std::make_shared<const Program>(Program{std::string(text), parse(text)});
  cache.emplace(program->text, program);
  return program;
}

void report(const Skipped& skipped) {
  for (int i = 0; i < skipped.line_breaks; ++i) std::putchar('\n');
  for (int i = 0; i < skipped.macros; ++i) vgs_rte(Err::illegal_operation, "macro not allowed");
}

bool is_memory_variable(const DVvar* v) {
  return v->symbol > 0 && v->symbol < symbol_count() && symbol_at(v->symbol).value == v;
}

DVvar* hand_over(int mark, DVvar* result) {
  sole_survivor(mark, result);
  if (is_memory_variable(result)) {
    del_tmpvars(mark);  // its symbol holds it
    return result;
  }
  DV_TRACE(kTraceRecords | kTraceLinks, "-> exp_eval()/%d Links increased=%d and add_tmpvar() %s %s %s\n", __LINE__,
           static_cast<int>(result->VAR_LINKS), vgs_var_dump(result).c_str(), vgsCallstack(), vgs_timestr());
  return result;
}

// `given` is empty when substitution changed nothing.
DVvar* evaluate(std::string_view expanded, std::string_view given = {}) {
  const auto program = program_for(expanded);
  const Evaluation evaluation(given.empty() ? program->text : given, program->text);
  const int mark = tmpvar_cnt;
  report(program->parsed.skipped);
  return hand_over(mark, or_error(evaluation.run(*program->parsed.root)));
}

}  // namespace

DVvar* vgsEvalString(std::string_view text) {
  text = until_nul(text);
  if (text.empty()) return vgs_empty_str;
  if (text.size() <= kMaxExpansion && text.find('&') == text.npos) return evaluate(text);

  const std::string given(text);  // the evaluation may change the variable that holds it
  if (const auto expanded = rt_expand(given, UnknownMacro::refuse)) return evaluate(*expanded, given);
  const Evaluation evaluation(given, given);
  return or_error(rtee_evalerror(Err::string_too_long, "trying to macroexpand the expression"));
}

// Else a parameter named like a field would end up in the index keys that a block's statements cause to be written.
DVvar* exp_eval(std::string_view text) {
  ScopedValue hidden(parameters_in_force, {});
  return vgsEvalString(text);
}

DVvar* exp_eval(const char* text) {
  return text ? exp_eval(std::string_view(text)) : vgs_rte_intern(Err::null_pointer, "EXP_EVAL");
}

DVvar* vgsMakeCodeblock(std::string_view expression) {
  return exp_eval("{|| " + std::string(until_nul(expression)) + " }");
}

// CBFROMSTR(cText): the value of a text, which is meant to be a block literal.
DV_BUILTIN(cbfromstr) { return args.is_text(0) ? vgsEvalString(args.text(0)) : vgs_nil; }

}  // namespace dv
