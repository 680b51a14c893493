// What the nodes of a running tree share: the text for error messages, the block parameters in force, and the means
// to keep records alive while other code runs.
#pragma once

#include <array>
#include <span>

#include "core/error/raise.h"
#include "core/eval/scanner.h"
#include "core/eval/tree.h"
#include "core/value/budget.h"
#include "core/value/lifetime.h"
#include "core/variable/symbols.h"

namespace dv::evaluator {

// One evaluation of a text or of a block. The views must outlive it.
class Evaluation : Pinned {
 public:
  Evaluation(std::string_view given, std::string_view expanded);
  ~Evaluation();

  // Null, after error 314, when evaluations are nested so deeply that the stack would run out.
  DVvar* run(const Node& root) const;

  // "evaluating expression:;'...'" for the innermost evaluation.
  static std::string description();

 private:
  std::string_view given_, expanded_;
  const Evaluation* outer_;
  const char* stack_base_;  // of the outermost
};

// They raise an error that quotes the expression, and answer null.
DVvar* rtee_evalerror(Err number, std::string_view text, SourceLine where = SourceLine::here());
DVvar* yyerror(SourceLine where = SourceLine::here());

// The answer of an operator, or null when it refused.
inline DVvar* checked(DVvar* answer) {
  if (answer != vgs_errval) return answer;
  if (vgs_lastRte == Err::none) vgs_lastRte = Err::null_from_evaluator;
  return nullptr;
}

// For the parts that count as expressions of their own: their failure is only a value to the rest.
inline DVvar* or_error(DVvar* value) { return value ? value : vgs_errval; }

// Keeps a record alive until the present temporaries go.
inline DVvar* hold(DVvar* v) {
  if (v->VAR_LINKS == 0) return v;  // a shared constant
  ++v->VAR_LINKS;
  return add_tmpvar(v);
}

// Keeps an operand's value while `next` is evaluated, which may assign it, shrink its array, or move its table.
inline DVvar* outlasting(const Node& next, DVvar* operand) {
  return next.is_inert() || operand->VAR_STYPE == Mode::constant ? operand : cpy_tmpvar(operand);
}

// Releases the temporaries made since `mark`. Unlike `keep_result` it answers the very record.
DVvar* sole_survivor(int mark, DVvar* result);

// A node that only has a value.
template <class Evaluate, bool kInert = false>
class Operation final : public Node {
 public:
  explicit Operation(Evaluate evaluate) : evaluate_(std::move(evaluate)) {}

  DVvar* value() const override { return evaluate_(); }
  bool is_inert() const override { return kInert; }

 private:
  Evaluate evaluate_;
};

template <class Evaluate>
Tree operation(Evaluate evaluate) {
  return std::make_unique<Operation<Evaluate>>(std::move(evaluate));
}

// An argument vector that needs no allocation for the usual few.
class Records : Pinned {
 public:
  explicit Records(size_t size) : many_(size > few_.size() ? size : 0), size_(size) {}

  DVvar** data() { return many_.empty() ? few_.data() : many_.data(); }
  int count() const { return static_cast<int>(size_); }
  DVvar*& operator[](size_t i) { return data()[i]; }

 private:
  std::array<DVvar*, 8> few_;
  std::vector<DVvar*> many_;
  size_t size_;
};

// The file whose expression runs now, or null while the program's own code runs.
inline const std::string* expression_file = nullptr;

// False while the program's own code runs. Else the running expression came from a file, which may not do `what`
// ("function 'ferase'", "an assignment"): answers true after raising 202, which names the file.
bool refused_in_file(std::string_view what);

// What is in force while an expression that `file` brought is made or runs: the file's restrictions and a budget.
// Inside another such evaluation, also from within the program's own code that it called, the budget is that of the
// outermost, so that a whole evaluation has one.
class FileRules : Pinned {
 public:
  explicit FileRules(const std::string& file);

 private:
  Budget own_;
  ScopedValue<const std::string*> file_;
  ScopedValue<Budget*> budget_;
  ScopedValue<Budget*> whole_;
};

// The program's own code, which no file's restrictions or budget bind, wherever it is called from.
class OwnCode : Pinned {
  ScopedValue<const std::string*> file_{expression_file, nullptr};
  ScopedValue<Budget*> budget_{budget_in_force, nullptr};
};

// False, after raising 202 that names the file, when the budget in force has no step left.
bool took_step();

// A block of `code`, which keeps the rules of `file` wherever it runs unless `file` is null.
DVvar* make_block(std::shared_ptr<const BlockCode> code, const std::string* file);

// The parameters of the innermost running block.
struct Parameters {
  std::span<const std::string> names;
  DVvar** values = nullptr;  // one for each name
  std::span<DVvar* const> arguments;
};
inline Parameters parameters_in_force;

// Null when no parameter has that significant name.
inline DVvar* rtee_blockparam(const std::string& name) {
  for (size_t i = 0; i < parameters_in_force.names.size(); ++i) {
    if (parameters_in_force.names[i] == name) return parameters_in_force.values[i];
  }
  return nullptr;
}

// A name in a tree. It remembers its symbol, and notices when that was released or given to another name.
class SymbolName {
 public:
  explicit SymbolName(std::string_view name) : name_(significant(name)) {}

  const std::string& text() const { return name_; }
  std::string shown() const { return lower_case(name_); }

  // kNoSymbol when there is none.
  int symbol() const {
    if (index_ == kNoSymbol || index_ >= symbol_count() || name_ != symbol_at(index_).name) {
      index_ = vgs_sym_lookup(name_);
    }
    return index_;
  }

  // The memory variable. One that is missing raises 307 in `existing`, and is made by `created`.
  DVvar* existing() const { return defined(symbol() == kNoSymbol ? nullptr : symbol_at(index_).value); }
  DVvar* created() const { return symbol() == kNoSymbol ? vgs_var_byname(name_) : symbol_at(index_).value; }

  // `found`, unless it is null, undeclared or the error value.
  DVvar* defined(DVvar* found) const;

 private:
  std::string name_;
  mutable int index_ = kNoSymbol;
};

}  // namespace dv::evaluator
