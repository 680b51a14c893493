#include "forms/read/key_traps.h"

#include "core/global_settings.h"
#include "core/keyboard/keys.h"
#include "forms/read/scoreboard.h"
#include "forms/read/state.h"
#include "io/console/key_bindings.h"

namespace dv {
namespace {

struct Binding {
  KeyTrap trap = KeyTrap::none;
  Value block;
};

Binding binding_of(int code, bool function_keys) {
  if (code == key::none) return {};
  for (const Binding binding :
       {Binding{KeyTrap::set_key, set_key_block(code)}, Binding{KeyTrap::on_key, on_key_block(code)},
        Binding{KeyTrap::any_key, on_key_block(kAnyKey)}}) {
    if (binding.block.is_block()) return binding;
  }
  const bool has_text = function_keys && code < 0 && !function_key_text(code).empty();
  return {has_text ? KeyTrap::function_key_text : KeyTrap::none, {}};
}

// Whatever the block does to the cursor, the colours and READVAR() is taken back, also when it breaks out.
void run_block(Value block, int code) {
  const Held row(call("row", true)), column(call("col", true));
  const Held colors(call("setcolor")), read_var(call("readvar"));
  const ScopeExit put_back([&] {
    without_break([&] {
      call("readvar", read_var);
      call("setcolor", colors);
      call("setpos", row, column, true);
    });
  });
  const Caller caller = nearest_caller(vgsGlobSettingC(gset::set_key_skipped_callers, ""));
  eval(block, caller.name, caller.line, read_var, code);
}

// The buffer may have become shorter; a step over its edge must not leave the Get.
void move_right_to(Value object, int position) {
  const ExitState state = exit_state(object);
  for (int steps = 0; steps < position && get(object, "pos") < position; ++steps) send(object, "right");
  set_exit_state(object, state);
}

}  // namespace

KeyTrap vgsSetKeyEval(int key, bool function_keys) {
  const TemporaryScope temporaries;
  const Binding binding = binding_of(key, function_keys);
  if (binding.block.is_block()) run_block(binding.block, key);
  if (binding.trap == KeyTrap::function_key_text) call("__keyboard", function_key_text(key), false);
  return binding.trap;
}

void run_key_block_in_get(Value block, Value object) {
  const int position = is_get(object) ? get(object, "pos").integer_or(0) : 0;
  if (get(object, "changed").is_true()) {
    send(object, "assign");
    read_state.updatedflag = true;
  }
  const ScopedValue updated(read_state.updatedflag, read_state.updatedflag);
  const Caller& caller = read_state.progress.caller;
  eval(block, caller.name, caller.line, call("readvar"));
  show_scoreboard();
  send(object, "updatebuffer");
  send(object, "display", true);
  if (!end_if_killed(object)) move_right_to(object, position);
}

// _SETKEYEVAL(nKey, [lFunctionKeys], [lRun]): what is bound to the key.
DV_BUILTIN(_setkeyeva) {
  const int code = args.integer_or(0, key::none);
  const bool function_keys = args.logical_or(1, true);
  return args.logical_or(2, true) ? vgsSetKeyEval(code, function_keys) : binding_of(code, function_keys).trap;
}

// INKEYTRAP([nSeconds], [nMask], [x], [lAgain], [lFunctionKeys], [y]): INKEY(nSeconds, nMask, x, y) that runs what is
// bound to the key. After a SET KEY block it waits again, and after an ON KEY block not, unless lAgain says otherwise.
DV_PROCEDURE(inkeytrap) {
  const Args args = frame.args;
  const Value mask = args.number_or(1, 1) > 0 ? args[1] : Value(kKeyboardEvents);
  for (Loop pass;; pass.release_temporaries()) {
    const int code = call("inkey", args[0], mask, args[2], args[5]).integer_or(key::none);
    const KeyTrap trap = vgsSetKeyEval(code, args.logical_or(4, true));
    if (trap == KeyTrap::function_key_text) return pass.keep(call("inkey", Value(), mask, args[2], args[5]));
    const bool has_own_block = trap == KeyTrap::set_key || trap == KeyTrap::on_key;
    if (!args.is_numeric(0) || !has_own_block || !args.logical_or(3, trap == KeyTrap::set_key)) return pass.keep(code);
  }
}

// GETDOSETKEY(bBlock, oGet)
DV_PROCEDURE(getdosetke) {
  run_key_block_in_get(frame.param(0), frame.param(1));
  return {};
}

}  // namespace dv
