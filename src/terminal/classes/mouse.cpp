// The terminal has no mouse: every question gets the answer that says so, and every command does nothing.
#include "io/console/mouse.h"

#include "core/runtime.h"

namespace dv {
namespace {

constexpr int kStateSize = 11;

constexpr struct {
  const char* name;
  int parameters;
  Literal answer;
} kFixedAnswers[] = {{"axit", 0, {}},       {"mhide", 0, {}},         {"mleftdown", 0, false}, {"mpresent", 0, false},
                     {"mreststate", 1, {}}, {"mrightdown", 0, false}, {"mrow", 1, 0},          {"msavestate", 0, ""},
                     {"msetbounds", 5, {}}, {"msetclip", 6, {}},      {"msetpos", 3, {}}};

Body unsupported(const char* name, int answer) {
  return [name, answer](Method& m) -> Value {
    if (m.self[mouse::kWarns].is_true()) {
      vgs_rte(Err::developer_warning, format("_tMouse:%s() unsupported in Terminal mode", name));
    }
    return answer;
  };
}

Value mstate(Method&) {
  const Value state = make_array(kStateSize);
  for (Var element : state.elements()) element = 0;
  return state;
}

}  // namespace

DV_CLASS(_tMouse, _tmousenew) {
  c.parent("_Mouse")
      .method("init", [](Method& m) { m.self[mouse::kWarns] = true; })
      .method("mcol", unsupported("Mcol", 0), 1)
      .method("mdblclk", unsupported("MdblClk", 1), 1)
      .method("msetcursor", [](Method& m) -> Value { return m.self[mouse::kCursorVisible]; })
      .method("mshow", [](Method& m) -> Value { return m.self[mouse::kCursorShape]; })
      .method("mstate", mstate);
  for (const auto& [name, parameters, answer] : kFixedAnswers) c.method(name, answers(answer), parameters);
}

}  // namespace dv
