#include <gtest/gtest.h>

#include "core/memory/allocator.h"
#include "core/object/dispatch.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::show;

constexpr Ivar kLimit{"nlimit"}, kCargo{"cargo"}, kChanges{"changes"}, kColour{"colour"}, kState{"state"};

int axit_runs = 0;

Value describe_leaf(Method& m) {
  const int depth = m.args.integer_or(1, 0);
  return depth > 0 ? send(m.self, "describe", depth - 1) : make_text("leaf<" + m.super("describe").string());
}

DV_CLASS(_TestRoot, _testroot) {
  c.public_name("tested")
      .variable(kLimit, Type::integer, 10)
      .variable(kChanges, Type::integer, 0)
      .variable(kState)
      .exported(kCargo)
      .property("limit", {.place = kLimit, .accepts = at_least(1), .after = [](Method& m) { m.self[kChanges] += 1; }})
      .property("second", {.place = {kState, 2}, .accepts = or_nil(only(Type::text)), .answers = Answer::previous})
      .read_only("changecount", kChanges)
      .method("init", [](Method& m) { m.self[kState] = array_of(1, "two"); })
      .method("limit", answers("the method"))
      .method("describe", answers("root"))
      .method("orphan", [](Method& m) { return m.inherited(); })
      .method("axit", [](Method&) { ++axit_runs; });
}

DV_CLASS(_TestMiddle, _testmid) {
  c.parent("_TestRoot")
      .variable(kColour, Type::text, "red")
      .access("colour", [](Method& m) { return "dark " + m.self[kColour].string(); })
      .access("limit", [](Method& m) { return m.inherited().integer() * 2; })
      .method("describe", [](Method& m) { return "middle<" + m.inherited().string(); });
}

DV_CLASS(_TestLeaf, _testleaf) {
  c.parent("_TestMiddle")
      .method("describe", describe_leaf)
      .method("nomethod", [](Method& m) { return array_of(m.param(1), m.param(2)); })
      .method("noivarget", [](Method& m) { return m.param(1); })
      .method("superget", [](Method& m) -> Value { return vgsNoIVar(m.self, m.args.text(1), true, nullptr); });
}

TEST(Classes, SuperReachesEachParentAlsoInRecursion) {
  const Value leaf = call("_testleaf");
  EXPECT_EQ(send(leaf, "describe", 3).text(), "leaf<middle<root");
  EXPECT_EQ(get(leaf, "limit").integer(), 20);
  EXPECT_TRUE(leaf.is_a("_testmiddle") && leaf.is_a("TESTED"));
  EXPECT_FALSE(call("_testroot").is_a("_testleaf"));
}

TEST(Classes, SubclassesKeepTheNumbersOfTheirParents) {
  const Value root = call("_testroot");
  const Value leaf = call("_testleaf");
  EXPECT_EQ(vgsIsMethod(root, "axit"), 0);
  EXPECT_EQ(vgsLocateInstance("cargo", descriptor_of(root)), kFirstVariableElement);
  for (const ClassRecord& member : descriptor_of(root).members()) {
    EXPECT_EQ(vgsIsMethod(leaf, member.pacName, member.kind()), member.iPosition) << member.pacName;
  }
}

TEST(Classes, PropertiesFollowTheirRules) {
  const Value root = call("_testroot");
  for (const Value refused : {Value(0), Value("5"), Value()}) put(root, "limit", refused);
  put(root, "LIMIT", 7.9);
  EXPECT_EQ(show(array_of(get(root, "limit"), get(root, "changecounter"), send(root, "limit"))),
            R"({7, 1, "the method"})");

  EXPECT_EQ(show(put(root, "second", {})), R"("two")");
  EXPECT_EQ(show(root[kState]), "{1, NIL}");
  EXPECT_EQ(get(call("_testmid"), "colour").text(), "dark red");
}

TEST(Classes, MissingMembersGoToTheFallbackOrRaise) {
  const Value leaf = call("_testleaf");
  EXPECT_EQ(show(send(leaf, "whatever", 4)), R"({"whatever", 4})");
  EXPECT_EQ(get(leaf, "unheard").text(), "unheard");
  EXPECT_EQ(send(leaf, "superget", "unheard").text(), "unheard") << "the fallback answers under SUPER too";

  const Value root = call("_testroot");
  const std::pair<Err, void (*)(Value)> cases[] = {
      {Err::illegal_method, [](Value o) { send(o, "whatever"); }},
      {Err::illegal_method, [](Value o) { send(o, "orphan"); }},
      {Err::illegal_instance, [](Value o) { get(o, "nlimit"); }},
      {Err::illegal_instance, [](Value o) { put(o, "changecount", 1); }},
      {Err::illegal_type, [](Value) { send(5, "describe"); }},
  };
  for (const auto& [expected, attempt] : cases) {
    const QuietErrors errors;
    attempt(root);
    EXPECT_EQ(errors.last(), expected);
  }
}

TEST(Objects, TheIndexAfterTheLastIsNoElementOrSlot) {
  const Value root = call("_testroot");
  const int size = root->head()->ARR_DIM;
  const int slots = static_cast<int>(descriptor_of(root).members().size());
  DVvar* self = root;
  put(root, "cargo", "by name");
  EXPECT_EQ(show(csdometh("describe", slots, false, 1, &self)), R"("root")");
  EXPECT_EQ(show(DoInst(root, "cargo", size, false, nullptr)), R"("by name")");
  EXPECT_EQ(cssdefau(root, size, Type::text, nullptr), vgs_nil);
  EXPECT_EQ(vgsDoSpecial(root, size, kNotFound, 0, 0), vgs_false);
  EXPECT_EQ(vgsDoSpecial(root, kFirstVariableElement, size, 0, 0), vgs_false);
  EXPECT_EQ(vgsDoSpecial(root, kFirstVariableElement, kNotFound, slots, 0), vgs_false);
}

TEST(Objects, ACopiedPropertySlotKeepsItsOwnHolders) {
  const Value root = call("_testroot");
  DVvar* slot = root->head()->ARR_BUFF[vgsLocateInstance("limit", descriptor_of(root))];
  DVvar* second_holder = nullptr;
  vgsAttachVar(second_holder, slot);
  const Held copy{Value(slot)};
  EXPECT_EQ(copy.type(), Type::property);
  EXPECT_EQ(copy->VAR_LINKS, 1u);
  vgsDetachVar(second_holder);
}

DV_CLASS(_TestBreak, _testbreak) {
  c.method("axit", [](Method&) { break_sequence(++axit_runs); });
}

TEST(Objects, ABreakInAxitLeavesTheOtherReleasesToGoOn) {
  const ScopedValue counted(axit_runs, 0);
  const proc_frame* frame = current_frame;
  const auto broken = begin_sequence([] {
    const TemporaryScope temporaries;
    array_of(call("_testbreak"), call("_testbreak"));
  });
  EXPECT_FALSE(broken);
  EXPECT_EQ(axit_runs, 2);
  EXPECT_EQ(current_frame, frame);
}

DV_PROCEDURE(t_wants) {
  frame.returns(Type::class_object, "_testleaf");
  return frame.object_param(0, "_testmiddle");
}

TEST(Objects, DeclaredClassesAreChecked) {
  const ScopedValue developing(report_threshold, RP_DEVELOP);
  test::ErrorLog log;
  call("t_wants", call("_testleaf"));
  EXPECT_TRUE(log.take().empty());

  call("t_wants", call("_testmid"));
  EXPECT_EQ(log.last().description,
            "data type mismatch;Illegal return class type;expected '_testleaf' - received '_testmiddl'");

  const Value empty = call("t_wants", call("_testroot"));
  EXPECT_EQ(
      log.last().description,
      "(warning);Parameter mismatch for parameter #1;expected object type '_testmiddle';defaulting to empty object");
  send(empty, "describe");
  EXPECT_EQ(log.last().description, "Illegal method;Class for method 'describe' has not been instantiated yet");
}

TEST(Objects, AxitRunsOnceWhenTheLastHolderGoes) {
  const ScopedValue counted(axit_runs, 0);
  Held first, second;
  {
    const TemporaryScope temporaries;
    second = first = call("_testleaf");
  }
  first = vgs_nil;
  EXPECT_EQ(axit_runs, 0);
  second = 1;
  EXPECT_EQ(axit_runs, 1);
}

TEST(Objects, ALongChainLivesAndGoes) {
  const ScopedValue counted(axit_runs, 0);
  constexpr int kCount = 100'000;
  Held chain;
  for (int i = 0; i < kCount; ++i) {
    const TemporaryScope temporaries;
    const Value link = call("_testroot");
    link[kCargo] = chain;
    chain = link;
  }
  chain = chain[kCargo];
  EXPECT_EQ(axit_runs, 1);
  chain = vgs_nil;
  EXPECT_EQ(axit_runs, kCount);
}

}  // namespace
}  // namespace dv
