#include <gmock/gmock.h>

#include "builtins/debug/member_rows.h"
#include "core/frame/named_variables.h"
#include "core/object/class_text.h"
#include "support/child.h"
#include "support/runtime.h"

namespace dv {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

constexpr Ivar kCount{"count"}, kSecret{"secret"}, kLink{"link"};

DV_CLASS(Base, shownbase) {
  c.exported(kCount, Type::integer, 5)
      .variable(kSecret, Type::text, "hush")
      .method("grow", answers(1))
      .method("stay", answers(2));
}

DV_CLASS(Derived, shownchild) {
  c.parent("Base").public_name("kid").exported(kLink).access("size", answers(42)).method("grow", answers(3));
}

// Without the addresses of objects and blocks.
std::string without_addresses(std::string text) {
  for (size_t at; (at = text.find(" (addr: 0x")) != text.npos;) text.erase(at, text.find(')', at) + 1 - at);
  for (size_t at; (at = text.find("(B) = (0x")) != text.npos;) text.erase(at + 6, text.find(')', at + 6) + 1 - at - 6);
  return text;
}

std::vector<std::string> lines_in(Value array) {
  std::vector<std::string> lines;
  for (const Value line : array.elements()) lines.push_back(without_addresses(std::string(line.text())));
  return lines;
}

test::Outcome output_of(const std::function<void()>& body) {
  return test::run_in_child([&] { return body(), std::fflush(nullptr); });
}

TEST(ObjectDisplay, ListsInheritedMembersWithTheirOwners) {
  EXPECT_THAT(lines_in(call("__displobj", call("shownchild"), "o")),
              ElementsAre("CLASS derived ALIAS kid INHERIT base",  //
                          "o:count  Expo [base   ](N) = 5",        //
                          "o:grow() METH [derived]",               //
                          "o:grow() METH [base   ]",               //
                          "o:link   Expo [derived](U) = NIL",      //
                          "o:secret Hidd [base   ](C) = 'hush'",   //
                          "o:size   ACC  [derived](N) = 42",       //
                          "o:stay() METH [base   ]"));
}

TEST(ObjectDisplay, FlagsSelectTheMembers) {
  const Value object = call("shownchild");
  const auto members = [&](int flags) {
    const std::vector<std::string> lines = lines_in(call("__displobj", object, Value(), flags));
    return std::vector(lines.begin() + 1, lines.end());
  };
  EXPECT_THAT(members(0), ElementsAre());
  EXPECT_THAT(members(1), ElementsAre(":count Expo [base   ](N) = 5", ":link  Expo [derived](U) = NIL"));
  EXPECT_THAT(members(16), ElementsAre(":grow() METH [derived]", ":stay() METH [base   ]"));
  EXPECT_THAT(members(4), ElementsAre(HasSubstr("(B) = "))) << "the ACCESS is not run";
  EXPECT_EQ(call("__displobj", object, Value(), 1, 2).size(), 8) << "mode 2 drops nothing";
}

TEST(ObjectDisplay, AnswersRows) {
  const Value object = call("shownchild");
  EXPECT_EQ(test::show(call("__displobj", object, Value(), 2, 3)),
            R"({{"derived", "C", "kid", 1, NIL, NIL}, {"base", "C", "", 0, NIL, NIL}, )"
            R"({"----------", "", "base", 0, NIL, NIL}, {"secret", "H", "base", 0, "hush", NIL}})");
  const Value built = call("__displobj", object, Value(), Value(), 1);
  EXPECT_EQ(built.size(), 10);
  EXPECT_EQ(built[1][1].text(), "base");
  EXPECT_EQ(vgsObjInfo(object, false, true)[3][6]->payload.pointer, object[kCount].record());
}

TEST(ObjectDisplay, SpellsOutOneLevelOfNestedObjects) {
  const Value object = call("shownbase");
  object[kSecret] = "";
  const Value holder = call("shownchild");
  holder[kLink] = object;
  EXPECT_THAT(lines_in(call("__displobj", holder, "o", 1)),
              ElementsAre(testing::_, testing::_, "o:link  Expo [derived] (O) CLASS base",
                          "                           :count  Expo [base](N) = 5",
                          "                           :secret Hidd [base](C) = ''"));
  EXPECT_THAT(lines_in(call("__displarr", array_of(object), "", 1, 1, true)), ElementsAre("[1] (O) = CLASS base"));

  holder[kLink] = holder;
  EXPECT_EQ(call("__displobj", holder, "o", 1).size(), 7);
  holder[kLink] = Value();
}

TEST(ObjectDisplay, PrintsAndDumps) {
  const Value object = call("shownbase");
  EXPECT_THAT(output_of([&] { call("_displobjs", object, "o", 1); }).out, HasSubstr("\n  o:count Expo [base](N) = 5"));
  EXPECT_THAT(output_of([&] { call("_displobj_", object, "o", 1); }).err,
              HasSubstr("\n  o:count Expo [base](N) = 5 \n"));
  EXPECT_EQ(output_of([] { call("_displarr_", array_of(1, 2)); }).err, "[1] (N) = 1 \n[2] (N) = 2 \n");

  const std::string dump = output_of([&] { call("__displobj", object, "o", 0, -1); }).err;
  for (const char* part : {"components=4", "'E'   -> variable in vElem[2]", "'M'   -> METH ptr in vElem[1,2]",
                           "\n  array elem[1]=", " value='hush'", "\nvObj:returning array of 6 elements\n"}) {
    EXPECT_THAT(dump, HasSubstr(part));
  }
}

// The wrappers print the lines that they answer. Those of an object leave out a member named like the one before it
// and run no ACCESS; the one of standard error shows an object in an array only by its class unless told otherwise,
// and those of an array show it whole unless told otherwise.
TEST(ObjectDisplay, WrappersPrintTheLinesTheyAnswer) {
  const Value holder = call("shownchild");
  holder[kLink] = array_of(call("shownbase"));
  const std::string below_link(38, ' ');
  const std::vector<std::string> whole = {"CLASS derived ALIAS kid INHERIT base",
                                          "o:count  Expo [base   ](N) = 5",
                                          "o:grow() METH [derived]",
                                          "o:link   Expo [derived] (A) [1] (O) = CLASS base",
                                          below_link + ":count  Expo [base](N) = 5",
                                          below_link + ":secret Hidd [base](C) = 'hush'",
                                          "o:secret Hidd [base   ](C) = 'hush'",
                                          "o:size   ACC  [derived](B) = ",
                                          "o:stay() METH [base   ]"};
  std::vector<std::string> brief = whole;
  brief.erase(brief.begin() + 4, brief.begin() + 6);
  const std::vector<std::string> array_whole = {"> [1] (N) = 1", "> [2] (O) = CLASS base",
                                                "            :count  Expo [base](N) = 5",
                                                "            :secret Hidd [base](C) = 'hush'"};
  const std::vector<std::string> array_brief(array_whole.begin(), array_whole.begin() + 2);
  const struct {
    const char* function;
    Value brief;
    const std::vector<std::string>& lines;
    bool to_errors;
  } kWrappers[] = {
      {"_displobjs", Value(), whole, false},    {"_displobjs", true, brief, false},
      {"_displobje", Value(), brief, true},     {"_displobje", "yes", brief, true},
      {"_displobje", false, whole, true},       {"_displarrs", Value(), array_whole, false},
      {"_displarrs", true, array_brief, false}, {"_displarre", Value(), array_whole, true},
      {"_displarre", "yes", array_whole, true}, {"_displarre", true, array_brief, true},
  };
  for (const auto& [function, shortly, lines, to_errors] : kWrappers) {
    const std::string_view name = function;
    const bool of_array = name.starts_with("_displarr");
    const Value shown = of_array ? array_of(1, holder[kLink][1]) : holder;
    const Value label = of_array ? Value("> ") : Value("o");
    const std::vector<std::string> answered = lines_in(call(name, shown, label, Value(), Value(), shortly));
    EXPECT_THAT(answered, ElementsAreArray(lines)) << function << " " << test::show(shortly);

    const Value passed = shortly;  // older compilers cannot capture a structured binding
    const test::Outcome printed = output_of([&] { call(name, shown, label, Value(), Value(), passed); });
    std::string expected;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const bool continues = !of_array && i > 0;
      const std::string indent = continues ? "  " : "";
      expected += to_errors ? indent + line + " \n" : "\n" + indent + line;
    }
    EXPECT_EQ(without_addresses(to_errors ? printed.err : printed.out), expected)
        << function << " " << test::show(shortly);
  }
  holder[kLink] = Value();
}

TEST(ObjectDisplay, TheClassTextIsCutBetweenNames) {
  const Value object = call("shownchild");
  EXPECT_EQ(vgsObjClassText(object), "CLASS derived ALIAS kid INHERIT base");
  EXPECT_EQ(class_text(descriptor_of(object), 20), "CLASS derived ALIAS kid ...");
  EXPECT_EQ(vgsObjClassText(vgs_nil), "");
}

TEST(VariableDisplay, ListsRegisteredVariablesOfALevel) {
  Frame outer("m", "outer", 1, {});
  DVvar* name = outer.local("Ada");
  int16_t small = -3;
  double ratio = 1.25;
  const NamedVariable locals[] = {{"Pname", &name}, {"ssmall", &small}, {}}, statics[] = {{"dratio", &ratio}, {}};
  outer.record().locals = locals;
  outer.record().statics = statics;
  const Frame inner("m", "inner", 2, {});
  EXPECT_THAT(output_of([] { call("_displvar", 1); }).out,
              testing::ContainsRegex("P name Ada\r?\ns small +-3\r?\nd ratio +1.25"));
  EXPECT_EQ(output_of([] { call("_displvar"); }).out, "");
  EXPECT_TRUE(call("_displvar", 9).is_error());
}

TEST(VariableDisplay, SelectsMemoryVariablesByDepth) {
  declare_public("everywhere") = "p";
  variable("undeclared");
  const Frame first("m", "first", 1, {});
  declare_private("one") = "1";
  const Frame second("m", "second", 1, {});
  declare_private("two") = "2";
  const Frame third("m", "third", 1, {});
  declare_private("three") = "3";

  const auto listed = [](const std::string& out) {
    std::string found;
    for (const std::string line : {"  P EVERYWHERE p", "  2 ONE 1", "  1 TWO 2", "  0 THREE 3"}) {
      if (out.find("\n" + line) != out.npos) found += line.back();
    }
    EXPECT_THAT(out, Not(HasSubstr("UNDECLARED")));
    return found;
  };
  EXPECT_EQ(listed(output_of([] { call("_displpriv"); }).out), "p123");
  EXPECT_EQ(listed(output_of([] { call("_displpriv", 1); }).out), "p12");
  EXPECT_EQ(listed(output_of([] { call("_displpriv", 1, "after"); }).out), "23");
  EXPECT_EQ(listed(output_of([] { call("_displpriv", 0, "X"); }).out), "3");
  EXPECT_EQ(listed(output_of([] { call("_displpubl"); }).out), "p1");
}

}  // namespace
}  // namespace dv
