// alias->name and alias->(list).
#include "core/area_hooks.h"
#include "core/author/call.h"
#include "core/eval/evaluation.h"
#include "core/frame/frame.h"

namespace dv::evaluator {
namespace {

enum class Scope { named_area, numbered_area, current_area, memory, frame, instance, late_instance };

struct Alias {
  Scope scope;
  char kind = 0;  // of a frame's variable; 0 for any
  std::string word = {};
};

Alias rtee_alias(std::string_view written) {
  static constexpr struct {
    std::string_view word;
    Scope scope;
    char kind = 0;
  } kReserved[] = {
      {"FIELD", Scope::current_area}, {"_FIELD", Scope::current_area}, {"M", Scope::memory},
      {"MEMVAR", Scope::memory},      {"_M", Scope::memory},           {"_P", Scope::frame, 'P'},
      {"_L", Scope::frame, 'L'},      {"_S", Scope::frame, 'S'},       {"_V", Scope::frame},
      {"_O", Scope::instance},        {"_Q", Scope::late_instance},
  };
  if (is_ascii_digit(written.front())) return {Scope::numbered_area, 0, std::string(written)};
  const std::string word = significant(written);
  for (const auto& reserved : kReserved) {
    if (reserved.word == word) return {reserved.scope, reserved.kind};
  }
  return {Scope::named_area, 0, word};
}

// The area stays selected. 0 stands for the next free one.
WorkArea* rtee_select(double number) {
  return call("dbselectarea", number).is_true() ? area_hooks->current() : nullptr;
}

// The aliases before a name or a list. The last one counts, but each number among them selects its area.
class AliasChain {
 public:
  explicit AliasChain(const std::vector<std::string_view>& words) {
    for (const std::string_view word : words) aliases_.push_back(rtee_alias(word));
  }

  const Alias& last() const { return aliases_.back(); }

  // Null when the last one names no work area.
  WorkArea* resolve() const {
    if (!area_hooks) return nullptr;
    WorkArea* selected = nullptr;
    for (const Alias& alias : aliases_) {
      if (alias.scope == Scope::numbered_area) selected = rtee_select(vgs_atod(alias.word));
    }
    if (last().scope == Scope::named_area) return area_hooks->find(last().word);
    if (last().scope == Scope::current_area) return area_hooks->current();
    return last().scope == Scope::numbered_area ? selected : nullptr;
  }

 private:
  std::vector<Alias> aliases_;
};

DVvar* unknown_alias() { return rtee_evalerror(Err::undefined_identifier, "unknown alias"); }

class AliasedName final : public Node {
 public:
  AliasedName(const std::vector<std::string_view>& aliases, std::string_view name) : chain_(aliases), name_(name) {}

  DVvar* value() const override {
    WorkArea* area = chain_.resolve();
    if (scope() == Scope::memory) return name_.existing();
    if (scope() == Scope::frame) return frame_variable();
    if (is_instance()) return instance_variable(nullptr);
    return area || scope() == Scope::current_area ? field_of(area) : unknown_alias();
  }

  DVvar* place() const override {
    if (scope() != Scope::memory) return value();
    chain_.resolve();
    return name_.created();
  }

  DVvar* reference() const override {
    if (scope() == Scope::memory) return value();
    return rtee_evalerror(Err::illegal_field_type, "passing field per reference " + name_.shown());
  }

  DVvar* assign(const Node& source, CompoundOperator compound) const override {
    if (!is_instance()) return Node::assign(source, compound);
    DVvar* given = source.value();
    if (given && compound) {
      given = cpy_tmpvar(given);
      DVvar* present = value();
      given = present ? checked(compound(present, given, false)) : nullptr;
    }
    return given ? instance_variable(cpy_tmpvar(given)) : nullptr;
  }

 private:
  Scope scope() const { return chain_.last().scope; }
  bool is_instance() const { return scope() == Scope::instance || scope() == Scope::late_instance; }

  DVvar* field_of(WorkArea* area) const {
    const int symbol = name_.symbol();
    DVvar* field = area && symbol != kNoSymbol ? area_hooks->find_field(area, symbol) : nullptr;
    return field ? field : rtee_evalerror(Err::undefined_variable, "access of undefined field " + name_.shown());
  }

  // A name that the frame lacks is no error of its own: the evaluation just ends with the error value.
  DVvar* frame_variable() const {
    DVvar* found = vgsLocalByName(name_.text(), chain_.last().kind);
    return found->VAR_TYPE == Type::error ? nullptr : found;
  }

  // Assigns when `given` is not null.
  DVvar* instance_variable(DVvar* given) const {
    DVvar* self = vgsLocalByName("self", 'P');
    if (self->VAR_TYPE == Type::error) return unknown_alias();
    DVvar* arguments[] = {self, cre_tmptext(name_.shown()), vgs_nil, given};
    const Name function = scope() == Scope::instance ? Name("_getinst") : Name("_getlatein");
    return checked(call_with(function, Args(given ? 4 : 2, arguments)));
  }

  AliasChain chain_;
  SymbolName name_;
};

class InArea final : public Node {
 public:
  InArea(const std::vector<std::string_view>& aliases, Tree list) : chain_(aliases), list_(std::move(list)) {}

  DVvar* value() const override {
    WorkArea* area = chain_.resolve();
    if (!area) return rtee_evalerror(Err::illegal_alias, "during evaluation");

    WorkArea* saved = area_hooks->push(area);
    ScopeExit restore([saved] { area_hooks->pop(saved); });
    // An area without a table is refused, and the list must not work on another table instead.
    return area_hooks->current() == area ? list_->value() : nullptr;
  }

 private:
  AliasChain chain_;
  Tree list_;
};

}  // namespace

Tree aliased_name_node(const std::vector<std::string_view>& aliases, std::string_view name) {
  return std::make_unique<AliasedName>(aliases, name);
}

Tree in_area_node(const std::vector<std::string_view>& aliases, Tree list) {
  return std::make_unique<InArea>(aliases, std::move(list));
}

}  // namespace dv::evaluator
