// @..PROMPT and MENU TO. The prompts gather in an object of the i/o mode's prompt class, which MENU TO runs and ends.
#include "core/runtime.h"
#include "core/status.h"
#include "core/trace/read_var.h"
#include "io/base/io_mode.h"

namespace dv {
namespace {

// The parameters of a prompt, from wherever they begin.
enum PromptParameter { kRow, kColumn, kText, kMessage, kFirstNumber, kSecondNumber, kFirstOption, kPromptCount = 15 };

void add_prompt(Var prompt, Frame& frame, int first) {
  const Value row = frame.param(first + kRow, Type::number);
  const Value column = frame.param(first + kColumn, Type::number);
  const Value text = frame.param(first + kText, Type::text);
  for (const int number : {kFirstNumber, kSecondNumber}) frame.optional_param(first + number, Type::number);

  if (!prompt.is_a("prompt")) {
    prompt = call_variant({"_gPromptNew", "_tPromptNew", "_bPromptNew"}, {});
  } else if (gui_mode() && get(prompt, "itemcount").integer_or(0) == 0) {
    send(prompt, "init");
  }
  const Value message = frame.args[first + kMessage];
  const bool usable = message.is_text() || message.is_block() || message.is_nil();
  DVvar* arguments[kPromptCount] = {text, row, column, usable ? message.record() : vgs_empty_str};
  for (int i = kFirstNumber; i < kPromptCount; ++i) arguments[i] = frame.args[first + i];
  send_with(snapshot(prompt), "additem", {kPromptCount, arguments});
}

Value run_prompts(Var pending, Frame& frame, int first) {
  const Value block = frame.param(first, Type::block);
  const Value name = frame.param(first + 1, Type::text);
  if (!pending.is_object()) return 0;
  if (!block.is_block()) {
    vgs_rte(Err::argument_type, "code block required");
    return 0;
  }
  const Value prompt = snapshot(pending);  // a key's action may change the variable
  const ScopeExit release([&] {
    without_break([&] { send(prompt, "axit"); });
    pending = Value();
  });
  const ScopedValue read_var(vgs_readvar_name, vgs_readvar_name);
  call("readvar", name);
  put(prompt, "curritem", std::max(1, eval(block).integer_or(1)));
  put(prompt, "bblock", block);
  return send(prompt, "menuto").integer_or(0);
}

}  // namespace

// __ATPROMPT(nRow, nCol, cText, [message], ...): adds a prompt to those in `_oprompt`.
DV_PROCEDURE(__atprompt) {
  add_prompt(variable("_oprompt"), frame, 0);
  return {};
}

// __ATPROMP2(@oPrompt, nRow, nCol, cText, [message], ...): the same with a prompt object of the caller's.
DV_PROCEDURE(__atpromp2) {
  add_prompt(frame.param(0), frame, 1);
  return {};
}

// __MENUTO(bVariable, cName): the number of the chosen prompt, or 0.
DV_PROCEDURE(__menuto) { return run_prompts(variable("_oprompt"), frame, 0); }

// __MENUTO2(@oPrompt, bVariable, cName)
DV_PROCEDURE(__menuto2) { return run_prompts(frame.param(0), frame, 1); }

}  // namespace dv
