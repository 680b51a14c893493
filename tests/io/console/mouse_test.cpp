// The mouse built-ins hand their work to the mouse object of the running mode, each with its own share of the
// arguments; a stand-in object tells what reached it.
#include <gtest/gtest.h>

#include "core/eval/evaluator.h"
#include "core/util/scope.h"
#include "core/variable/symbols.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

constexpr Ivar kHeard{"heard"};

// Notes each message with the arguments it got, and answers with their count.
Value note(Method& m) {
  const Value heard = array_of(std::string(m.name()));
  for (int i = 1; i < m.args.count(); ++i) call("aadd", heard, m.args[i]);
  m.self[kHeard] = heard;
  return m.args.count() - 1;
}

DV_CLASS(ListeningMouse, listenmouse) {
  c.exported(kHeard).method("init", [](Method&) {});
  for (const char* message : {"mleftdown", "mrightdown", "mreststate", "msetbounds", "msetclip", "msetpos", "mshow"}) {
    c.method(message, note);
  }
}

TEST(MouseFunctions, EachPassesItsShareOfTheArgumentsToTheMouse) {
  // The mouse of the mode is a constant, which is never freed: it is put back, and the stand-in freed, at the end.
  DVvar*& slot = symbol_at(intern_symbol("_omouse")).value;
  DVvar* const standard = std::exchange(slot, cpy_var(cre_var(Mode::plain, Type::nil), call("listenmouse")));
  const ScopeExit put_back([&] { del_var(std::exchange(slot, standard)); });
  const struct {
    const char* call;
    const char* heard;
  } kCalls[] = {
      {"MLEFTDOWN(1, 2)", R"({"mleftdown"})"},
      {"MRIGHTDOWN(1)", R"({"mrightdown"})"},
      {"MRESTSTATE('saved', 2)", R"({"mreststate", "saved"})"},
      {"MRESTSTATE()", R"({"mreststate", NIL})"},
      {"MSETBOUNDS(1, 2, 3, 4, .T., 6)", R"({"msetbounds", 1, 2, 3, 4, .T.})"},
      {"MSETBOUNDS(1, 2)", R"({"msetbounds", 1, 2, NIL, NIL, NIL})"},
      {"MSETCLIP(1, 2, 3, 4, 5, 6, 7)", R"({"msetclip", 1, 2, 3, 4, 5, 6})"},
      {"MSETPOS(3, 4, .T., 9)", R"({"msetpos", 3, 4, .T.})"},
      {"MSETPOS(3, 4)", R"({"msetpos", 3, 4, NIL})"},
      {"MSHOW(5)", R"({"mshow", 5})"},
      {"MSHOW(5, 6)", R"({"mshow", 5, 6, NIL, NIL})"},
  };
  for (const auto& [expression, heard] : kCalls) {
    const Value answer = exp_eval(expression);
    const Value got = exp_eval("_oMouse:heard");
    EXPECT_EQ(show(got), heard) << expression;
    EXPECT_EQ(answer.integer_or(-1), got.size() - 1) << expression << " answers what the mouse answered";
  }
}

}  // namespace
}  // namespace dv::test
