// Asks three questions with @..SAY..GET and READ, shows the answers and waits for a key.
#include "core/runtime.h"
#include "core/startup/program.h"

namespace dv {
namespace {

void ask(int row, const char* question, Var answer) {
  const Value nil;
  const BlockBody access = [](Block& b) -> Value { return b.args.has(0) ? b.captured(0) = b.args[0] : b.captured(0); };
  const Value unit = call("_stdunitpi", nil, false, false);
  call("devpos", row, 0, unit);
  call("devout", question);
  const Value field = call("_tdvget_", call("row"), call("col") + 1, "answer", make_block(access, answer), nil,
                           vgs_true_block, nil, nil, unit, nil, 2, question, nil, nil, false);
  send(field, "display");
  call("readmodal", array_of(field), false);
}

}  // namespace

DV_PROGRAM_PROCEDURE("questions", questions, 1) {
  const Var go_on = frame.local("N"), page = frame.local(1), count = frame.local(7);
  ask(2, "Go on?", go_on);
  ask(3, "Page?", page);
  ask(4, "Count?", count);
  call("setpos", 6, 0);
  call("devout", format("Answers: %s %g %g", go_on.string().c_str(), page.number(), count.number()));
  return call("inkey", 0);
}

}  // namespace dv

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv, {.module_name = "questions", .io_modes = dv::kTerminalMode});
}
