// Code blocks, and CALL.
#pragma once

#include <memory>
#include <span>

#include "core/trace/onlookers.h"
#include "core/value/access.h"
#include "core/value/record.h"

namespace dv {

// Makes `target` a block that owns `routine` and shares the captured variables. When the target refuses, the block is
// built in a new temporary.
DVvar* set_bvar(DVvar* target, std::unique_ptr<const Routine> routine, int parameters,
                std::span<DVvar* const> captured = {}, Type type = Type::block);
DVvar* set_bvar_arr(DVvar* array, int index, std::unique_ptr<const Routine> routine, int parameters);

// True for the routines of two blocks that were made from the same code, whatever they captured.
bool same_block_function(const Routine* a, const Routine* b);

// Runs a block of either type; it stays alive while it runs. Any other value raises 312 and gives NIL.
DVvar* vgsBlockEval(DVvar* block, int argc = 0, DVvar** argv = nullptr);
// The same for a caller that does not take the result, as a walk's step.
void vgsBlockRun(DVvar* block);
DVvar* vgsWABlockEval(WorkArea* area, DVvar* block);
bool vgsBlockEvalTrue(DVvar* block);  // false, silently, for what is no block

// A block that the caller holds while it runs it, as a walk holds its copies of its conditions: nothing else need keep
// it alive, and its routine and the variables that it captured, which no code can change, are found once for all its
// runs.
class HeldBlock {
 public:
  explicit HeldBlock(DVvar* block)
      : block_(block),
        routine_(is_block(block->VAR_TYPE) ? block->payload.shared.routine : nullptr),
        captured_(routine_ ? block->head()->ARR_BUFF : nullptr) {}

  // The fast layer of vgsBlockEvalTrue. While a trace is on, which could show the links of a keeper, the block is kept
  // as ever. In place, as a walk asks it of its condition for every record.
  bool eval_true() const {
    // Every trace, as looks_on(Looking::any_trace) names them, asked mask by mask: in the walk's loop that takes 7
    // instructions a record fewer than the question's two loads of the onlookers' block.
    if (!routine_ || kTraceAnyMask.on()) return vgsBlockEvalTrue(block_);
    DVvar* answer = routine_->run(0, nullptr, captured_);
    return holds_true(answer ? answer : vgs_nil);
  }
  // The same of vgsBlockRun, as a walk runs its step for every record.
  void run() const {
    if (!routine_ || kTraceAnyMask.on()) return vgsBlockRun(block_);
    routine_->run_for_effect(0, nullptr, captured_);
  }

 private:
  DVvar* block_;
  const Routine* routine_;
  DVvar** captured_;
};

inline bool vgsHeldBlockEvalTrue(DVvar* block) { return HeldBlock(block).eval_true(); }

// The CALL statement: each of up to eight arguments reaches the native function as one machine word.
DVvar* cscall(void (*function)(), int argc, DVvar** argv);

}  // namespace dv
