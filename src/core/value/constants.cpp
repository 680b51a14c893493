#include "core/value/record.h"

namespace dv {
namespace {

class FunctionRoutine final : public Routine {
 public:
  explicit constexpr FunctionRoutine(Function function) : function_(function) {}
  DVvar* run(int argc, DVvar** argv, DVvar**) const override { return function_(argc, argv); }

 private:
  Function function_;
};

constinit const FunctionRoutine nil_routine(vgs_nil_block_fn);
constinit const FunctionRoutine true_routine(vgs_true_block_fn);

// The constant blocks never let go of their head, so their copies cannot free it.
constinit DVvar* no_captures[1] = {};
constinit ARR_HEAD block_head = {.ARR_LINKS = 2, .ARR_BUFF = no_captures};

constexpr DVvar constant(Type type, int len, DVvar::Payload payload = {}) {
  return {.VAR_TYPE = type, .VAR_STYPE = Mode::constant, .len = len, .payload = payload};
}

constinit DVvar nil = constant(Type::nil, 0);
constinit DVvar yes = constant(Type::logical, 1, {.integer = 1});
constinit DVvar no = constant(Type::logical, 1, {.integer = 0});
constinit DVvar error = constant(Type::error, kNoWidth);
constinit DVvar empty_text = constant(Type::short_text, 1, {.inline_text = {}});
constinit DVvar empty_date = constant(Type::date, 8, {.integer = 0});
constinit DVvar zero = constant(Type::number, kNoWidth, {.number = 0});
constinit DVvar int_zero = constant(Type::integer, kNoWidth, {.integer = 0});
constinit DVvar int_one = constant(Type::integer, kNoWidth, {.integer = 1});
constinit DVvar int_minus_one = constant(Type::integer, kNoWidth, {.integer = -1});
constinit DVvar nil_block = constant(Type::block, 0, {.shared = {&block_head, &nil_routine}});
constinit DVvar true_block = constant(Type::block, 0, {.shared = {&block_head, &true_routine}});

}  // namespace

DVvar* const vgs_nil = &nil;
DVvar* const vgs_true = &yes;
DVvar* const vgs_false = &no;
DVvar* const vgs_errval = &error;
DVvar* const vgs_empty_str = &empty_text;
DVvar* const vgs_empty_date = &empty_date;
DVvar* const vgs_zero = &zero;
DVvar* const vgs_int_zero = &int_zero;
DVvar* const vgs_int_one = &int_one;
DVvar* const vgs_int_minus_one = &int_minus_one;
DVvar* const vgs_nil_block = &nil_block;
DVvar* const vgs_true_block = &true_block;

DVvar* vgs_nil_block_fn(int, DVvar**) { return vgs_nil; }
DVvar* vgs_true_block_fn(int, DVvar**) { return vgs_true; }

}  // namespace dv
