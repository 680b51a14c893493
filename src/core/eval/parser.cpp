// Precedence climbing with one token of lookahead. After a syntax error the parser sees only the end of the text, so
// every loop ends by itself and the half-built tree is thrown away.
#include "core/eval/parser.h"

#include "core/eval/precedence.h"
#include "core/util/scope.h"

namespace dv::evaluator {
namespace {

constexpr int kMaxDepth = 150;

struct Operand {
  Tree tree;
  bool assignable = false;
};

class Parser {
 public:
  Parser(std::string_view text, Grammar grammar)
      : scanner_(text), next_(scanner_.yylex()), blocks_allowed_(grammar == Grammar::full) {}

  Parsed whole_text() {
    Tree root = expression();
    expect(kEnd);
    return {failed_ ? syntax_error_node() : std::move(root), scanner_.skipped(), !failed_};
  }

 private:
  bool at(int code) const { return next_.code == code; }
  Token take() { return std::exchange(next_, failed_ ? Token{} : scanner_.yylex()); }

  bool accept(int code) {
    if (!at(code)) return false;
    take();
    return true;
  }

  Token expect(int code) {
    if (!at(code)) fail();
    return take();
  }

  Tree fail() {
    failed_ = true;
    next_ = {};
    return nullptr;
  }

  // An expression of the operators that bind tighter than `floor`.
  Tree expression(int floor = kAny) {
    ScopedValue deeper(depth_, depth_ + 1);
    if (depth_ >= kMaxDepth) return fail();

    Tree left = prefixed();
    while (const Infix* infix = row_for(kInfixOperators, next_.code)) {
      if (infix->precedence <= floor) break;
      take();
      left = infix->apply ? binary(*infix, std::move(left)) : short_circuit(*infix, std::move(left));
    }
    return left;
  }

  Tree binary(const Infix& infix, Tree left) {
    const bool groups_right = infix.precedence == kPower;
    return binary_node(infix.apply, std::move(left), expression(infix.precedence - groups_right));
  }

  Tree short_circuit(const Infix& infix, Tree left) {
    ScopedValue deferred(blocks_allowed_, false);
    return short_circuit_node(infix.token == kOr, std::move(left), expression(infix.precedence));
  }

  Tree prefixed() {
    const Prefix* prefix = row_for(kPrefixOperators, next_.code);
    if (!prefix) return assignment();
    take();
    return (prefix->precedence == kStep ? step_node : unary_node)(prefix->apply, expression(prefix->precedence));
  }

  // An assignment takes the nearest target and all that follows: 1 + x := 2 * 3 is 1 + (x := 2 * 3).
  Tree assignment() {
    Operand target = postfixed();
    const Assignment* row = row_for(kAssignments, next_.code);
    if (!row) return std::move(target.tree);
    if (!target.assignable) return fail();
    take();
    return assignment_node(std::move(target.tree), expression(), row->compound);
  }

  Operand postfixed() {
    for (Operand operand = primary();;) {
      if (accept('[')) {
        for (Tree& subscript : list(']')) operand = {element_node(std::move(operand.tree), std::move(subscript)), true};
      } else if (accept(':')) {
        operand = message(std::move(operand.tree));
      } else if (at(kIncrement) || at(kDecrement)) {
        operand = {step_node(take().code == kIncrement ? csuinc : csudec, std::move(operand.tree))};
      } else {
        return operand;
      }
    }
  }

  Operand message(Tree object) {
    if (at(kName)) return {member_node(std::move(object), take().text), true};
    const Token name = expect(kFunctionName);
    return {message_node(std::move(object), name.text, arguments())};
  }

  Operand primary() {
    const Token token = take();
    switch (token.code) {
      case kName: return at(kArrow) ? aliased(token) : Operand{variable_node(token.text), true};
      case kInteger: return at(kArrow) ? aliased(token) : Operand{number_node(token.text, true)};
      case kNumber: return {number_node(token.text, false)};
      case kString:
      case kBracketString: return {text_node(token.without_delimiters())};
      case kDate: return {date_node(token.without_delimiters())};
      case kTrue: return {constant_node(vgs_true)};
      case kFalse: return {constant_node(vgs_false)};
      case kFunctionName: return {call_node(token.text, arguments())};
      case kValtype: return {valtype()};
      case kIf: return {choice()};
      case '(': return {list_node(list(')')), true};
      case '{': return {braced()};
      default: return {fail()};
    }
  }

  Operand aliased(Token word) {
    std::vector<std::string_view> aliases;
    while (accept(kArrow)) {
      aliases.push_back(word.text);
      if (accept('(')) return {in_area_node(aliases, list_node(list(')')))};
      word = at(kInteger) ? take() : expect(kName);
    }
    if (word.code != kName) return {fail()};
    return {aliased_name_node(aliases, word.text), true};
  }

  template <class Item>
  std::vector<Item> separated(Item (Parser::*item)()) {
    std::vector<Item> items;
    do items.push_back((this->*item)());
    while (accept(','));
    return items;
  }

  Tree any_expression() { return expression(); }

  template <class Item = Tree>
  std::vector<Item> list(int closing, Item (Parser::*item)() = &Parser::any_expression) {
    std::vector<Item> items = separated(item);
    expect(closing);
    return items;
  }

  bool at_omitted_argument() const { return at(',') || at(')'); }

  Arguments arguments() {
    if (accept(kNoArguments)) return {};
    expect('(');
    return list(')', &Parser::argument);
  }

  Argument argument() {
    if (!accept('@')) return {at_omitted_argument() ? constant_node(vgs_nil) : expression()};
    ScopedValue deeper(depth_, depth_ + 1);
    Operand lent = depth_ < kMaxDepth ? postfixed() : Operand{};
    return {lent.assignable ? std::move(lent.tree) : fail(), Passing::by_reference};
  }

  // It looks at the variable or field itself, not at a copy.
  Tree valtype() {
    expect('(');
    Arguments operands;
    operands.push_back({expression(), Passing::as_it_is});
    if (accept(',') && !at(')')) operands.push_back({expression()});
    expect(')');
    return call_node("valtype", std::move(operands));
  }

  Tree choice() {
    ScopedValue deferred(blocks_allowed_, false);
    expect('(');
    return choice_node(list(')', &Parser::branch));
  }

  // A reference is tolerated as long as it is not chosen.
  Tree branch() {
    if (at_omitted_argument()) return constant_node(vgs_empty_str);
    if (!accept('@')) return expression();
    expression(kStep);
    return syntax_error_node();
  }

  Tree braced() {
    if (at('|') || at('>')) return blocks_allowed_ ? block() : fail();
    return array_node(accept('}') ? Trees() : list('}'));
  }

  Tree block() {
    const Token opening = take();
    const bool runs_at_once = opening.code == '>';
    BlockCode code;
    if (at(kName)) {
      do code.parameters.push_back(significant(expect(kName).text));
      while (accept(','));
    }
    const Token middle = expect(runs_at_once ? '<' : '|');

    ScopedValue deferred(blocks_allowed_, runs_at_once);
    code.body = list_node(separated(&Parser::any_expression));
    const Token closing = expect('}');
    if (failed_) return nullptr;

    code.text = "{ >" + between(opening, middle) + "< " + between(middle, closing) + " }";
    return (runs_at_once ? inline_block_node : block_node)(std::move(code));
  }

  static std::string between(Token first, Token last) { return {first.text.end(), last.text.begin()}; }

  Scanner scanner_;
  Token next_;
  int depth_ = 0;
  bool blocks_allowed_;  // not in a part that may never be evaluated, nor in a text without blocks
  bool failed_ = false;
};

}  // namespace

Parsed parse(std::string_view text, Grammar grammar) { return Parser(text, grammar).whole_text(); }

}  // namespace dv::evaluator
