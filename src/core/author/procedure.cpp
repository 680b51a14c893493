#include "core/author/procedure.h"

#include "core/error/raise.h"
#include "core/frame/statement_hook.h"
#include "core/text/text.h"
#include "core/value/block.h"

namespace dv {
namespace {

class BlockRoutine final : public Routine {
 public:
  BlockRoutine(const BlockInfo& info, BlockBody body) : info_(info), body_(body) {}

  // Built as one function, with the frame's steps of this file in place: a block runs for every record of a walk.
  [[gnu::flatten]] DVvar* run(int argc, DVvar** argv, DVvar** captured) const override {
    Block block(info_.module_name, info_.name, info_.line, {argc, argv}, captured);
    // A field is answered as itself, as by a macro block: @..GET learns from it which area to write to.
    const Value result = body_(block);
    if (!result->is_field()) return block.finish_block(result);
    block.finish_block({});
    return result;
  }

  // The same for a walk's step, which also runs for every record.
  [[gnu::flatten]] void run_for_effect(int argc, DVvar** argv, DVvar** captured) const override {
    Block block(info_.module_name, info_.name, info_.line, {argc, argv}, captured);
    block.finish_block_for_effect(body_(block));
  }

  BlockBody code() const { return body_; }

 private:
  BlockInfo info_;
  BlockBody body_;
};

}  // namespace

bool same_block_function(const Routine* a, const Routine* b) {
  const auto* first = dynamic_cast<const BlockRoutine*>(a);
  const auto* second = dynamic_cast<const BlockRoutine*>(b);
  return first && second ? first->code() == second->code() : a == b;
}

bool runs_body(Value block, BlockBody body) {
  const auto* native = block.is_block() ? dynamic_cast<const BlockRoutine*>(block->payload.shared.routine) : nullptr;
  return native && native->code() == body;
}

Frame::Frame(const char* module_name, const char* name, int line, Args arguments) : args(arguments) {
  vgs_fn_start(record_, module_name, name, line, args.count(), args.vector());
}

Frame::~Frame() {
  if (finished_) return;
  release_parameters();
  abandon_frame(record_);
}

// The frame holds each parameter itself, since one that is first used inside a Loop must outlive the pass.
Var Frame::bind(int n, const Declaration& declared) {
  if (!has_bound_) {
    std::ranges::fill(bound_, nullptr);
    has_bound_ = true;
  }
  if (n >= kFewParameters) {
    if (!more_bound_) more_bound_ = std::make_unique<std::vector<DVvar*>>();
    if (n - kFewParameters >= std::ssize(*more_bound_)) more_bound_->resize(n - kFewParameters + 1);
  }
  DVvar*& bound = n < kFewParameters ? bound_[n] : (*more_bound_)[n - kFewParameters];
  if (!bound) {
    DVvar* no_arguments[1] = {};
    bound = vgs_local_param(args.count(), n, args.vector() ? args.vector() : no_arguments, declared);
    ++bound->VAR_LINKS;
  }
  return Var(bound);
}

void Frame::release_parameters() {
  if (!has_bound_) return;
  for (DVvar* parameter : bound_) {
    if (parameter) del_var(parameter);
  }
  if (!more_bound_) return;
  for (DVvar* parameter : *more_bound_) {
    if (parameter) del_var(parameter);
  }
}

Var Frame::local(Value initial) { return typed_local(Type::nil) = initial; }
Var Frame::typed_local(Type type) { return Var(vgs_local_param(0, 0, nullptr, {type})); }

void Frame::line(int number) { _vgs_check_event(number, number != kNoLine); }

// What every end of the frame does before it leaves.
void Frame::hand_over(Value result) {
  record_.result = result->VAR_STYPE == Mode::constant ? result.record() : cpy_tmpvar(result);
  finished_ = true;
  release_parameters();
}

DVvar* Frame::finish(Value result) {
  hand_over(result);
  // Only a declared type has a class name to check.
  return vgs_fn_end(record_, result_.type, result_.type == Type::nil ? std::string_view() : result_.class_name);
}

DVvar* Frame::finish_block(Value result) {
  if (result_.type != Type::nil) return finish(result);
  hand_over(result);
  return vgs_block_end(record_);
}

void Frame::finish_block_for_effect(Value result) {
  if (result_.type != Type::nil || block_result_shows(result)) {
    finish_block(result);
    return;
  }
  finished_ = true;
  release_parameters();
  abandon_frame(record_);
}

DVvar* run_in_frame(const char* module_name, const char* name, int line, Args args, Value (*body)(Frame&)) {
  Frame frame(module_name, name, line, args);
  return frame.finish(body(frame));
}

Value make_block_over(const BlockInfo& info, BlockBody body, std::span<DVvar* const> captured) {
  return set_bvar(cre_tmpvar(), std::make_unique<BlockRoutine>(info, body), info.parameters, captured);
}

DVvar* refuse_for_want_of_memory(const char* builtin) {
  return vgs_rte(Err::no_memory, format("for the answer of %s()", upper_case(builtin).c_str()));
}

}  // namespace dv
