// Forms on a pseudo-terminal, and what only compiled code can show of them.
#include "core/eval/evaluator.h"
#include "core/status.h"
#include "core/variable/symbols.h"
#include "forms/get/get.h"
#include "support/files.h"
#include "support/runtime.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

using namespace keys;

const Step kRead{"READMODAL(GetList)"};

// @ row, 10 GET name; the variable `g` holds the Get afterwards.
Step get_at(int row, const std::string& name, const std::string& clauses = "NIL") {
  return {"{g := _TDVGET_(" + std::to_string(row) + ", 10, '" + name + "'), AADD(GetList, g), " + clauses +
          ", g:display()}"};
}

TEST(Read, AsksQuestionsThroughCompiledBlocks) {
  TerminalSession session(terminal_program("questions"), {});
  ASSERT_TRUE(session.wait_for_row(2, "Go on? N"));
  ASSERT_TRUE(session.wait_for_cursor(2, 7));
  EXPECT_EQ(session.colour(2, 7), "N/W");
  session.type("y");
  ASSERT_TRUE(session.wait_for("Page?"));
  session.type("12" + kEnter);
  ASSERT_TRUE(session.wait_for("Count?"));
  session.type("99" + kEscape);
  EXPECT_TRUE(session.wait_for("Answers: y 12 7"));
}

TEST(Read, TakesKeysFromAPipeAndEndsWithIt) {
  const TempFolder folder;
  for (const std::string keys : {"n1\n5\nq", "n"}) {
    write_file(folder.path() + "/keys", keys);
    TerminalSession session(terminal_program("questions"), {}, {.input_file = folder.path() + "/keys"});
    EXPECT_EQ(session.exit_code() == 0, keys != "n");
    EXPECT_EQ(session.output().find("n 1 5") != std::string::npos, keys != "n");
  }
}

TEST(Read, EditsEachTypeUnderItsPicture) {
  ScriptSession script({
      {"{c := 'one two three   ', p := SPACE(7), n := 5, d := CTOD(''), l := .F.}"},
      get_at(1, "c"),
      get_at(2, "p", "g:picture := '@R 999-9999'"),
      get_at(3, "n", "g:picture := '9,999.99'"),
      get_at(4, "d"),
      get_at(5, "l", "g:picture := 'Y'"),
      {"READMODAL(GetList)", ".T."},
      {"{c, p, n, d, l}", "{\"ne 2 three      \", \"5551234\", 1234.5, d:20140228, .T.}"},
  });
  script.type(kDelete + kCtrlRight + ctrl('T') + kInsert + "2 ");
  ASSERT_TRUE(script.wait_for("Insert"));
  script.type(kInsert + kEnter + "555x1234" + "1234.5" + kEnter + "022814" + "y");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.text(2, 10, 8), "555-1234");
  EXPECT_EQ(script.text(3, 10, 8), "1,234.50");
  EXPECT_EQ(script.text(5, 10, 1), "Y");
  EXPECT_FALSE(script.shows("Insert"));
}

TEST(Read, ScrollsHidesPasswordsAndDrawsDelimiters) {
  ScriptSession script({
      {"{s := 'abcdefghijklmnopqrst', w := SPACE(6), d := 'xy'}"},
      get_at(1, "s", "g:picture := '@S10'"),
      get_at(2, "w", "g:picture := '@P'"),
      {"{SET(33, .T.), SET(34, '[]')}"},
      get_at(3, "d"),
      {"SCROLL(1, 0, 1, 79)"},
      kRead,
      {"w", "\"abc   \""},
  });
  script.type(kEnd);
  ASSERT_TRUE(script.wait_for_row(1, "          klmnopqrst"));
  ASSERT_TRUE(script.wait_for_cursor(1, 19));
  script.type(kEnter + "abc");
  ASSERT_TRUE(script.wait_for_row(2, "          ***"));
  script.type(kPageDown);
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(1), "          abcdefghij");
  EXPECT_EQ(script.row(2), "          ***");
  EXPECT_EQ(script.row(3), "          [xy]");
}

TEST(Read, KeepsAGetWithABadDateOrOutOfRange) {
  ScriptSession script({
      {"{d := CTOD(''), n := 1, SETLANG(0)}"},  // a language has its own scoreboard texts
      get_at(1, "d"),
      get_at(2, "n", "g:picture := '99', g:postblock := {|o| RANGECHECK(o, NIL, 1, 12)}"),
      kRead,
      {"{d, n}", "{d:20140330, 11}"},
  });
  script.type("023014");
  ASSERT_TRUE(script.wait_for("date not valid"));
  script.type("03" + kEnter + "13");
  ASSERT_TRUE(script.wait_for("Range is 1 - 12"));
  script.type("11");
  ASSERT_TRUE(script.finish());
  EXPECT_EQ(script.row(0), "");
}

TEST(Read, WhenSkipsInBothDirections) {
  ScriptSession script({
      {"a := b := c := '..'"},
      get_at(1, "a"),
      get_at(2, "b", "g:preblock := {|| .F.}"),
      get_at(3, "c"),
      kRead,
      {"a + b + c", "\"3...2.\""},
  });
  script.type("1" + kDown + "2" + kUp + "3" + kPageDown);
  EXPECT_TRUE(script.finish());
}

TEST(Read, WritesBackFieldsAndElements) {
  ScriptSession script({
      {"{DBCREATE('t', {{'NAME', 'C', 3, 0}, {'QTY', 'N', 5, 1}}), DBUSEAREA(.T., NIL, 't'), DBAPPEND()}"},
      {"{arr := {1, {'x', 'y'}}, i := 2}"},
      get_at(1, "name"),
      get_at(2, "qty"),
      get_at(3, "arr[i][1]", "g:postblock := {|| seen := READVAR(), .T.}"),
      {"{i := 1, seen := '', DBSELECTAREA(0)}"},
      kRead,
      {"{t->name, t->qty, arr, seen}", R"({"abc", 2.5, {1, {"z", "y"}}, "ARR[2][1]"})"},
  });
  script.type("abc2.5z");
  EXPECT_TRUE(script.finish());
}

TEST(Read, ACompiledBlockOnAFieldKeepsItsArea) {
  const TempFolder folder;
  const std::string table = folder.path() + "/t";
  call("dbcreate", table, array_of(array_of("NAME", "C", 2, 0)));
  call("dbusearea", true, Value(), table);
  const ScopeExit close([] { call("dbcloseall"); });
  call("dbappend");
  const Value name = make_block([](Block&) -> Value { return vgs_getvar(intern_symbol("name")); });
  const Value field = call("_tdvget_", 1, 1, "name", name);
  call("dbselectarea", 0);
  call("__keyboard", "ok");
  call("readmodal", array_of(field));
  EXPECT_EQ(show(exp_eval("t->name")), "\"ok\"");
}

TEST(Read, ALocalArrayIsReachedThroughItsBlock) {
  const Held local(array_of("a", "b"));
  const BlockBody second = [](Block& b) -> Value {
    return b.args.has(0) ? b.captured(0)[2] = b.args[0] : b.captured(0)[2];
  };
  const Value given = call("_tgetnew", 5);
  const Value field = call("_tdvget_", 1, 2, "local[2]", make_block(second, Var(local)), Value(), Value(), Value(),
                           Value(), Value(), Value(), Value(), Value(), Value(), given);
  EXPECT_TRUE(field.is_same(given));
  EXPECT_EQ(show(array_of(get(field, "row"), get(field, "col"), get(field, "name"), get(field, "subscript"))),
            R"({5, 2, "local", {2}})");
  call("__keyboard", "z");
  call("readmodal", array_of(field));
  EXPECT_EQ(show(local), R"({"a", "z"})");
}

TEST(Read, ASubscriptFromAnArrayDoesNotLeadToAnEqualNeighbour) {
  exp_eval("{a := {'.', '.', '.'}, k := {3}}");
  const BlockBody access = [](Block& b) -> Value {
    return b.args.has(0) ? Value(exp_eval("a[k[1]] := '" + b.args[0].string() + "'")) : snapshot(exp_eval("a[k[1]]"));
  };
  const Value field = call("_tdvget_", 1, 2, "a[k[1]]", make_block(access));
  call("__keyboard", "z");
  call("readmodal", array_of(field));
  EXPECT_EQ(show(variable("a")), R"({".", ".", "z"})");

  exp_eval("{k[1] := 2, __KEYBOARD('y'), READMODAL({_TDVGET_(1, 2, 'a[k[1]]')})}");
  EXPECT_EQ(show(variable("a")), R"({".", "y", "z"})");
}

TEST(Read, TracesShowNoPassword) {
  exp_eval("{secret := SPACE(7), __KEYBOARD('hunter2'), g := _GETNEW(0, 0, NIL, 'secret', '@P')}");
  testing::internal::CaptureStderr();
  DvDebugMask = kTraceGet.first;
  exp_eval("{READMODAL({g}), g:setfocus()}");
  DvDebugMask = 0;
  const std::string traces = testing::internal::GetCapturedStderr();
  EXPECT_EQ(show(variable("secret")), "\"hunter2\"");
  EXPECT_NE(traces.find("_get:Assign()"), std::string::npos);
  EXPECT_EQ(traces.find("hunter2"), std::string::npos) << traces;
}

TEST(Read, AFocusColourKeepsItsWholeText) {
  const Value field = exp_eval("_GETNEW(0, 0, {|| 'a'}, 'v', '', '#112233/#445566, #778899/#AABBCC ')");
  send(field, "setfocus");
  EXPECT_EQ(show(Get(field)[get_ivar::kFocusColor]), R"("#778899/#AABBCC")");
}

// Cells of 8 by 16 pixels.
DV_CLASS(TestPixelDesktop, tpixdesknew) {
  c.method("init", [](Method&) {})
      .access("rowsize", answers(16))
      .access("colsize", answers(8))
      .method("row2pixel", [](Method& m) { return m.args[1] * 16; })
      .method("pixel2row", [](Method& m) { return m.args[1] / 16; })
      .method("col2pixel", [](Method& m) { return m.args[1] * 8; })
      .method("pixel2col", [](Method& m) { return m.args[1] / 8; });
}

TEST(Read, AGetInPixelUnitsConvertsItsPlaceOnce) {
  const ScopedValue mode(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  const Held window(snapshot(declare_public("oAppWindow")));
  const ScopeExit put_back([&window] { declare_public("oAppWindow") = window; });
  const ScopedValue app(vgsRuntimeStatus.oApplic, (declare_public("oAppWindow") = call("tpixdesknew")).record());
  const Value field = exp_eval("_GETNEW(48, 80, NIL, 'v', NIL, 'W/N,N/W', .T.)");
  EXPECT_EQ(show(array_of(field[get_ivar::kRow], field[get_ivar::kColumn], send(field, "row", Value(), true))),
            "{3, 10, 48}");
}

TEST(Read, ABreakLeavesNoReadRunning) {
  exp_eval("{v := 'a', g := _GETNEW(0, 0, NIL, 'v'), READEXIT(.T.)}");
  put(variable("g"), "preblock", make_block([](Block&) -> Value { break_sequence(); }));
  EXPECT_TRUE(begin_sequence([] { exp_eval("READMODAL({g}, , , , , , .T.)"); }));
  EXPECT_EQ(show(exp_eval("{GETACTIVE(), READVAR(), READEXIT()}")), R"({NIL, "", .T.})");
}

TEST(Read, ASetKeyBlockThatBreaksOutLeavesTheCursorAndReadVarAlone) {
  exp_eval("{SETPOS(2, 3), READVAR('OUTER'), __KEYBOARD(65)}");
  call("setkey", 65, make_block([](Block&) -> Value {
         exp_eval("{SETPOS(9, 9), READVAR('INNER')}");
         break_sequence();
       }));
  EXPECT_TRUE(begin_sequence([] { call("inkeytrap", 0); }));
  call("setkey", 65, Value());
  EXPECT_EQ(show(exp_eval("{ROW(), COL(), READVAR()}")), R"({2, 3, "OUTER"})");
}

TEST(Read, ASetKeyBlockRunsAReadOfItsOwn) {
  ScriptSession script({
      {"{outer := '....', inner := '..', seen := {}}"},
      {"SETKEY(-1, {|p, l, v| AADD(seen, {p, v, outer}), READMODAL({_TDVGET_(5, 10, 'inner')}), "
       "AADD(seen, {READVAR(), GETACTIVE()})})"},
      get_at(1, "outer"),
      kRead,
      {"{outer, inner, seen}", R"({"abcd", "xy", {{"SCRIPT", "OUTER", "ab.."}, {"OUTER", NIL}}})"},
  });
  script.type("ab" + function(2) + "xy" + "cd");
  EXPECT_TRUE(script.finish());
}

}  // namespace
}  // namespace dv::test
