#include "core/file/regex.h"

namespace dv {
namespace {

using Kind = Regex::Step::Kind;

// Backtracks over the forks. A step that failed at a position would fail there again, so each such pair is tried once
// and no expression takes more than (steps x characters) time.
class Matcher {
 public:
  Matcher(const Regex& regex, std::string_view text)
      : program_(regex.program), text_(text), tried_(program_.size() * (text.size() + 1)) {}

  std::optional<Regex::Marks> match_at(size_t position) {
    Attempt first{0, position, {}};
    first.marks.fill(Regex::kNowhere);
    for (postponed_ = {first}; !postponed_.empty();) {
      Attempt attempt = postponed_.back();
      postponed_.pop_back();
      while (!is_complete(attempt) && advance(attempt)) {
      }
      if (is_complete(attempt)) return attempt.marks;
    }
    return std::nullopt;
  }

 private:
  struct Attempt {
    int step;
    size_t position;
    Regex::Marks marks;
  };

  bool is_complete(const Attempt& attempt) const { return attempt.step == static_cast<int>(program_.size()); }

  // False, with the attempt still at its step, when it has failed.
  bool advance(Attempt& attempt) {
    auto tried = tried_[attempt.position * program_.size() + attempt.step];
    const Regex::Step& step = program_[attempt.step];
    if (tried || !permits(step, attempt.position)) return false;
    tried = true;

    if (step.kind == Kind::one_of) ++attempt.position;
    if (step.kind == Kind::fork) postponed_.push_back({attempt.step + step.second, attempt.position, attempt.marks});
    if (step.kind == Kind::mark && attempt.marks[step.first] == Regex::kNowhere) {
      attempt.marks[step.first] = attempt.position;
    }
    attempt.step += step.kind == Kind::jump || step.kind == Kind::fork ? step.first : 1;
    return true;
  }

  bool permits(const Regex::Step& step, size_t position) const {
    switch (step.kind) {
      case Kind::one_of: return position < text_.size() && step.accepted[static_cast<unsigned char>(text_[position])];
      case Kind::text_start: return position == 0;
      case Kind::text_end: return position == text_.size();
      default: return true;
    }
  }

  const std::vector<Regex::Step>& program_;
  std::string_view text_;
  std::vector<bool> tried_;
  std::vector<Attempt> postponed_;
};

}  // namespace

bool regexec(Regex& regex, std::string_view text) {
  Matcher matcher(regex, text);
  for (size_t start = 0; start <= text.size(); ++start) {
    if (const auto marks = matcher.match_at(start)) {
      regex.marks = *marks;
      return true;
    }
  }
  return false;
}

}  // namespace dv
