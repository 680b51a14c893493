// Running code blocks, and blocks that reach fields.
#include "core/area_hooks.h"
#include "core/runtime.h"
#include "core/value/block.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

// Reads the field, or writes it when the block was given a value. The name is looked up each time, because its symbol
// may have been released since the block was made.
Value access_field(WorkArea* area, Value name, Value given) {
  DVvar* field = area_hooks->get_field(area, intern_symbol(name.text()));
  if (field != vgs_nil && !given.is_nil()) cpy_var(field, given);
  return field;
}

// It opens no frame, whose end would turn the field's record into a copy.
class FieldBlock final : public Routine {
 public:
  enum Captured { kName, kArea };

  DVvar* run(int argc, DVvar** argv, DVvar** captured) const override {
    const Value number = captured[kArea];
    WorkArea* area = number.is_nil() ? area_hooks->current() : area_hooks->by_number(number.integer());
    return access_field(area, captured[kName], Args(argc, argv)[0]);
  }
};

Value field_block(Value name, Value area_number) {
  intern_symbol(name.text());
  DVvar* const captured[] = {snapshot(name), snapshot(area_number)};
  return set_bvar(cre_tmpvar(), std::make_unique<FieldBlock>(), 1, captured);
}

Value nil_after(Err number, const char* text) {
  vgs_rte(number, text);
  return {};
}

}  // namespace

// EVAL(bBlock, [x ...]): the result of a block. A block that an expression from a file makes keeps to its restrictions.
DV_PURE_BUILTIN(eval) {
  if (args.count() == 0) return nil_after(Err::argument_count, "in EVAL()");
  return vgsBlockEval(args[0], args.count() - 1, args.vector() + 1);
}

// FIELDBLOCK(cField): a block that reads or writes a field of the work area that is current when it runs.
DV_BUILTIN(fieldblock) {
  return args.is_text(0) ? field_block(args[0], {}) : nil_after(Err::argument_type, "in FIELDBLOCK");
}

// FIELDWBLOCK(cField, nArea): the same for the work area of that number.
DV_BUILTIN(fieldwblock) {
  if (!args.is_text(0) || !args.is_numeric(1)) return nil_after(Err::argument_type, "in FIELDWBLOCK");
  return field_block(args[0], args.integer(1));
}

// ISBEGSEQ(): whether a BEGIN SEQUENCE is there to take a BREAK.
DV_BUILTIN(isbegseq) { return open_sequences > 0; }

}  // namespace dv
