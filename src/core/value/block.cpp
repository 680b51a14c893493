#include "core/value/block.h"

#include "core/area_hooks.h"
#include "core/runtime.h"
#include "core/value/contents.h"
#include "core/value/display.h"

namespace dv {
namespace {

constexpr TraceBits kTraceBlockWarnings = mask2(0x20000);
constexpr TraceBits kTraceAreaBlocks = mask2(0x400000);

// Raises 312 for what is no block.
bool is_runnable(const DVvar* block) {
  if (is_block(block->VAR_TYPE) && block->payload.shared.routine) return true;
  vgs_rte(Err::argument_type, "in EVAL()");
  return false;
}

const char* alias_of(const WorkArea* area) { return area ? area_hooks->alias_of(area) : ""; }

void capture_all(ARR_HEAD* head, std::span<DVvar* const> captured) {
  for (size_t i = 0; i < captured.size(); ++i) {
    if (captured[i]->VAR_STYPE == Mode::temporary) captured[i]->VAR_STYPE = Mode::bound;
    ++captured[i]->VAR_LINKS;
    del_var(std::exchange(head->ARR_BUFF[i], captured[i]));
  }
}

}  // namespace

DVvar* set_bvar(DVvar* target, std::unique_ptr<const Routine> routine, int parameters, std::span<DVvar* const> captured,
                Type type) {
  if (target->is_field()) return target;
  const Held block;
  cscrearr(block, static_cast<int>(captured.size()), Fill::nil);
  capture_all(block->head(), captured);
  block->VAR_TYPE = type;
  block->dec = static_cast<uint8_t>(parameters);
  block->payload.shared.routine = block->head()->owned_routine = routine.release();

  if (DVvar* stored = cpy_var(target, block); stored != vgs_errval) return stored;
  DVvar* made = copy_to_tmpvar(block);
  DV_TRACE(kTraceBlockWarnings, "!> set_bvar() %s/%d *Warning* could not release v_to %p %s created new=%p %s\n",
           SourceLine::here().file_name(), __LINE__, target, vgs_var_dump(target).c_str(), made, vgsCallstack());
  return made;
}

DVvar* set_bvar_arr(DVvar* array, int index, std::unique_ptr<const Routine> routine, int parameters) {
  if (index < 0 || index >= Value(array).size()) return vgs_nil;
  return set_bvar(array->head()->ARR_BUFF[index], std::move(routine), parameters);
}

DVvar* vgsBlockEval(DVvar* block, int argc, DVvar** argv) {
  if (!is_runnable(block)) return vgs_nil;
  const HeadKeeper kept(*block);
  return block->payload.shared.routine->run(argc, argv, block->head()->ARR_BUFF);
}

void vgsBlockRun(DVvar* block) {
  if (!is_runnable(block)) return;
  const HeadKeeper kept(*block);
  block->payload.shared.routine->run_for_effect(0, nullptr, block->head()->ARR_BUFF);
}

bool vgsBlockEvalTrue(DVvar* block) { return is_block(block->VAR_TYPE) && Value(vgsBlockEval(block)).is_true(); }

DVvar* vgsWABlockEval(WorkArea* area, DVvar* block) {
  if (!area_hooks) return vgsBlockEval(block);
  DV_TRACE(kTraceAreas | kTraceAreaBlocks, "vgsWABlockEval(%p,%p):%d vgsSelectedArea=%p pArea=%p alias=%s  %s\n", area,
           block, __LINE__, area_hooks->current(), area, alias_of(area), vgsCallstack());
  const bool other_area = area && area != area_hooks->current();
  WorkArea* saved = other_area ? area_hooks->push(area) : nullptr;
  const ScopeExit select_again([&] {
    if (other_area) area_hooks->pop(saved);
  });
  DV_TRACE(kTraceAreaBlocks, "vgsWABlockEval(%p,%p):%d pCurArea=%p alias=%s %s\n", area, block, __LINE__, saved,
           alias_of(saved), vgsCallstack());
  const Value result = vgsBlockEval(block);
  DV_TRACE(kTraceAreaBlocks, "vgsWABlockEval(%p,%p):%d type(vRetVal)=%c true=%d pCurArea=%p alias=%s %s\n", area, block,
           __LINE__, letter(result.type()), result.is_true(), saved, alias_of(saved), vgsCallstack());
  return result;
}

}  // namespace dv
