// The CALL statement.
#include <array>

#include "core/runtime.h"
#include "core/value/block.h"

namespace dv {
namespace {

constexpr int kMostWords = 8;

using Word = intptr_t;
using Words = std::array<Word, kMostWords>;

Word word_of(DVvar* v) {
  if (is_text(v->VAR_TYPE)) return reinterpret_cast<Word>(v->chars());
  if (is_numeric_or_logical(v->VAR_TYPE) || v->VAR_TYPE == Type::date) return reinterpret_cast<Word>(&v->payload);
  if (v->VAR_TYPE == Type::screen) return reinterpret_cast<Word>(v->payload.pointer);
  return v->VAR_TYPE == Type::word ? v->payload.integer : 0;
}

// Adds one word a step, until the function can be called with exactly `count` of them.
template <class... Passed>
void call_with_words(void (*function)(), const Words& words, size_t count, Passed... passed) {
  if constexpr (sizeof...(passed) < kMostWords) {
    if (sizeof...(passed) < count) return call_with_words(function, words, count, passed..., words[sizeof...(passed)]);
  }
  reinterpret_cast<void (*)(Passed...)>(function)(passed...);
}

}  // namespace

DVvar* cscall(void (*function)(), int argc, DVvar** argv) {
  if (argc > kMostWords) return vgs_rte(Err::too_many_args, "for CALL");
  Words words{};
  std::transform(argv, argv + argc, words.begin(), word_of);
  call_with_words(function, words, argc);
  return vgs_zero;
}

// WORD(n): a number that CALL passes by value.
DV_BUILTIN(word) {
  if (!args.is_numeric(0)) return vgs_rte(Err::argument_type, "in WORD()");
  if (!vgs_intvar_range(args.number(0), RangeCheck::silent)) return vgs_rte(Err::illegal_value, "in WORD()");
  DVvar* word = cre_tmpint(args.integer(0));
  word->VAR_TYPE = Type::word;
  return word;
}

}  // namespace dv
