#include "forms/menu/prompt_commands.h"

#include "core/runtime.h"
#include "core/status.h"
#include "core/trace/read_var.h"
#include "io/base/io_mode.h"

namespace dv {
namespace {

// The parameters of a prompt, from wherever they begin.
enum PromptParameter { kRow, kColumn, kText, kMessage, kFirstNumber, kSecondNumber, kPromptCount = 15 };

// The prompt object is in `_oprompt`, unless the caller passes one of its own before the other parameters.
enum FirstParameter { kWithoutObject = 0, kAfterObject = 1 };

Var prompt_place(Frame& frame, int first) { return first == kAfterObject ? frame.param(0) : pending_prompts(); }

void add_prompt(Frame& frame, int first) {
  const Value row = frame.param(first + kRow, Type::number);
  const Value column = frame.param(first + kColumn, Type::number);
  const Value text = frame.param(first + kText, Type::text);
  for (const int number : {kFirstNumber, kSecondNumber}) frame.optional_param(first + number, Type::number);

  Value prompt = snapshot(prompt_place(frame, first));
  if (!prompt.is_a("prompt")) {
    prompt = call_variant({"_gPromptNew", "_tPromptNew", "_bPromptNew"}, {});
    prompt_place(frame, first) = snapshot(prompt);
  } else if (gui_mode() && get(prompt, "itemcount").integer_or(0) == 0) {
    send(prompt, "init");
  }
  const Value message = frame.args[first + kMessage];
  const bool usable = message.is_text() || message.is_block() || message.is_nil();
  DVvar* arguments[kPromptCount] = {text, row, column, usable ? message.record() : vgs_empty_str};
  for (int i = kFirstNumber; i < kPromptCount; ++i) arguments[i] = frame.args[first + i];
  send_with(prompt, "additem", {kPromptCount, arguments});
}

Value run_prompts(Frame& frame, int first) {
  const Value block = frame.param(first, Type::block);
  const Value name = frame.param(first + 1, Type::text);
  const Value prompt = snapshot(prompt_place(frame, first));  // a key's action may change the variable
  if (!prompt.is_object()) return 0;
  // The parameter check puts an empty block in place of a wrong value, which would run the menu and drop the choice.
  if (!frame.args[first].is_block()) {
    vgs_rte(Err::argument_type, "code block required");
    return 0;
  }
  const ScopeExit release([&] {
    without_break([&] { send(prompt, "axit"); });
    prompt_place(frame, first) = Value();
  });
  const ScopedValue read_var(vgs_readvar_name, vgs_readvar_name);
  call("readvar", name);
  put(prompt, "curritem", std::max(1, eval(block).integer_or(1)));
  put(prompt, "bblock", block);
  return send(prompt, "menuto").integer_or(0);
}

}  // namespace

Var pending_prompts() {
  if (!is_declared("_oprompt")) declare_public("_oprompt") = Value();
  return variable("_oprompt");
}

// __ATPROMPT(nRow, nCol, cText, [message], ...): adds a prompt to those in `_oprompt`.
DV_PROCEDURE(__atprompt) {
  add_prompt(frame, kWithoutObject);
  return {};
}

// __ATPROMP2(@oPrompt, nRow, nCol, cText, [message], ...): the same with a prompt object of the caller's.
DV_PROCEDURE(__atpromp2) {
  add_prompt(frame, kAfterObject);
  return {};
}

// __MENUTO(bVariable, cName): the number of the chosen prompt, or 0.
DV_PROCEDURE(__menuto) { return run_prompts(frame, kWithoutObject); }

// __MENUTO2(@oPrompt, bVariable, cName)
DV_PROCEDURE(__menuto2) { return run_prompts(frame, kAfterObject); }

}  // namespace dv
