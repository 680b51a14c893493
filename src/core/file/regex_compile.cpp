#include "core/error/raise.h"
#include "core/file/regex.h"

namespace dv {
namespace {

using Step = Regex::Step;
using Kind = Step::Kind;
using Characters = std::bitset<256>;

constexpr int kMostSteps = 32767;

// The steps of a part of the expression.
struct Code {
  std::vector<Step> steps;
  bool takes_text = false;  // it cannot match the empty text

  int size() const { return static_cast<int>(steps.size()); }
  void prepend(const Step& step) { steps.insert(steps.begin(), step); }
  void append(const Code& more) { steps.insert(steps.end(), more.steps.begin(), more.steps.end()); }
};

Code one_of(const Characters& accepted) { return {{{.kind = Kind::one_of, .accepted = accepted}}, true}; }

Code literal(unsigned char c) { return one_of(Characters().set(c)); }

Code either(Code first, const Code& second) {
  first.steps.push_back({Kind::jump, second.size() + 1});
  first.prepend({Kind::fork, 1, first.size() + 1});
  first.append(second);
  first.takes_text = first.takes_text && second.takes_text;
  return first;
}

Code optionally(Code code) { return either(std::move(code), {}); }

Code repeatedly(Code code) {
  code.steps.push_back({Kind::fork, -code.size(), 1});
  return code;
}

Code as_group(Code code, int number) {
  code.prepend({Kind::mark, 2 * number});
  code.steps.push_back({Kind::mark, 2 * number + 1});
  return code;
}

// Recursive descent. A fault empties what is left of the text, which ends every loop.
class Compiler {
 public:
  explicit Compiler(std::string_view expression) : rest_(expression) {}

  Code compile() {
    Code code = as_group(alternatives(), 0);
    if (!rest_.empty()) fail("unmatched ()");
    return code;
  }

  const char* fault() const { return fault_; }

 private:
  Code alternatives() {
    Code code = sequence();
    while (accept('|')) code = within_limit(either(std::move(code), sequence()));
    return code;
  }

  Code sequence() {
    Code code;
    while (!rest_.empty() && !next_is("|)")) {
      const Code next = piece();
      code.append(next);
      code.takes_text = code.takes_text || next.takes_text;
      code = within_limit(std::move(code));
    }
    return code;
  }

  Code piece() {
    Code code = atom();
    if (!next_is("*+?")) return code;
    const unsigned char repeat = take();
    if (repeat != '?' && !code.takes_text) return fail("*+ operand could be empty");
    if (next_is("*+?")) return fail("nested *?+");
    if (repeat != '?') code = repeatedly(std::move(code));
    return repeat == '+' ? code : optionally(std::move(code));
  }

  Code atom() {
    if (next_is("*+?")) return fail("?+* follows nothing");
    switch (const unsigned char c = take()) {
      case '^': return {{{Kind::text_start}}};
      case '$': return {{{Kind::text_end}}};
      case '.': return one_of(Characters().set());
      case '[': return set();
      case '(': return group();
      case '\\': return rest_.empty() ? fail("trailing \\") : literal(take());
      default: return literal(c);
    }
  }

  Code group() {
    const int number = ++groups_;
    if (number >= Regex::kGroups) return fail("too many ()");
    Code inner = alternatives();
    return accept(')') ? as_group(std::move(inner), number) : fail("unterminated ()");
  }

  Code set() {
    const bool negated = accept('^');
    Characters members;
    for (bool first = true; first || !accept(']'); first = false) {
      if (rest_.empty()) return fail("unmatched []");
      const unsigned low = take();
      const bool is_range = rest_.size() > 1 && rest_[1] != ']' && accept('-');
      const unsigned high = is_range ? take() : low;
      if (high < low) return fail("invalid [] range");
      for (unsigned c = low; c <= high; ++c) members.set(c);
    }
    return one_of(negated ? ~members : members);
  }

  Code within_limit(Code code) { return code.size() < kMostSteps ? std::move(code) : fail("regexp too big"); }

  Code fail(const char* fault) {
    if (fault_ == nullptr) fault_ = fault;
    rest_ = {};
    return {};
  }

  bool next_is(std::string_view any) const { return !rest_.empty() && any.find(rest_.front()) != any.npos; }

  unsigned char take() {
    const char next = rest_.front();
    rest_.remove_prefix(1);
    return static_cast<unsigned char>(next);
  }

  bool accept(char wanted) {
    if (!rest_.starts_with(wanted)) return false;
    take();
    return true;
  }

  std::string_view rest_;
  int groups_ = 0;
  const char* fault_ = nullptr;
};

}  // namespace

std::optional<Regex> regcomp(std::string_view expression) {
  Compiler compiler(expression);
  Code code = compiler.compile();
  if (compiler.fault() == nullptr) return Regex{std::move(code.steps)};
  vgs_rte(Err::illegal_skeleton, compiler.fault());
  return std::nullopt;
}

}  // namespace dv
