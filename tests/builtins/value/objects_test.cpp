#include <gmock/gmock.h>

#include "builtins/value/introspection.h"
#include "core/eval/evaluator.h"
#include "core/object/dispatch.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/value/switches.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

constexpr Ivar kTitle{"title"}, kItems{"items"}, kTags{"atags"};

DV_CLASS(_Shelf, t_shelf) {
  c.public_name("shelf")
      .exported(kTitle)
      .exported(kItems)
      .variable(kTags)
      .property("tags", {.place = kTags})
      .method("count", answers(0))
      .method("dust", answers(true));
}

DV_CLASS(_Bookshelf_of_oak, t_oak) { c.parent("_Shelf").method("count", answers(1)); }

DV_CLASS(_CountingIo, t_countio) {
  const auto count = [](Method& m) { return declare_public("received") = m.args.count() - 1; };
  c.method("alert", count).method("dispbox", count);
}

std::string shown(const char* expression) { return show(exp_eval(expression)); }

TEST(ObjectBuiltins, TellTheClasses) {
  EXPECT_EQ(shown("ISOBJCLASS(o := T_OAK())"), R"({"_BOOKSHELF", "_SHELF"})");
  EXPECT_EQ(shown("{ISOBJCLASS(o, 'Shelf'), ISOBJCLASS(o, '_bookshelfXX'), ISOBJCLASS(o, '_book'), ISOBJCLASS(o, '')}"),
            "{.T., .T., .F., .F.}");
  EXPECT_EQ(shown("{ISOBJCLASS(5), ISOBJCLASS(5, 'shelf')}"), "{{}, .F.}");
  EXPECT_EQ(vgsObjClassName(call("t_shelf")), "_SHELF");
  EXPECT_EQ(vgsIsObjClass(vgs_nil, ""), vgs_false);
}

TEST(ObjectBuiltins, TellTheMembers) {
  EXPECT_EQ(shown("ISOBJPROPE(o := T_OAK())"),
            R"({{"ITEMS", 1}, {"TITLE", 1}, {"COUNT", 4}, {"DUST", 4}, {"TAGS", 2}, {"TAGS", 3}})");
  for (const std::string present : {"1, 'title'", "2, 'Tags'", "3, 'tags'", "4, 'dust'", "4, 'count', 1",
                                    "5, 'shelf', 2", "5, '_bookshelf', 1", "6, 'SHELF'"}) {
    EXPECT_EQ(exp_eval("ISOBJPROPE(o, " + present + ")"), vgs_true) << present;
  }
  for (const std::string absent :
       {"1, 'atags'", "2, 'title'", "4, 'dust', 1", "5, 'shelf', 1", "6, '_shelf'", "7, 'title'", "1"}) {
    EXPECT_EQ(exp_eval("ISOBJPROPE(o, " + absent + ")"), vgs_false) << absent;
  }
}

TEST(ObjectBuiltins, Clone) {
  exp_eval(
      "(o := T_SHELF(), o:title := 'maps', o:items := {1}, o:tags := {'old'}, twin := OCLONE(o), o:items[1] := 2)");
  EXPECT_EQ(shown("{twin:title, twin:items, twin:tags, twin:count(), ISOBJEQUIV(o, twin), ISOBJEQUIV(o, o)}"),
            R"({"maps", {1}, {"old"}, 0, .F., .T.})");
  EXPECT_EQ(shown("{OBJCLONE(o, other := T_SHELF()), other:title, other:items, other:tags}"),
            R"({.T., "maps", NIL, {"old"}})");

  ErrorLog log;
  ScopedValue developing(report_threshold, RP_DEVELOP);
  EXPECT_EQ(shown("{OBJCLONE(o, T_OAK()), OBJCLONE(o, 1), OBJCLONE(o)}"), "{.F., .F., .F.}");
  EXPECT_THAT(log.take(), testing::ElementsAre(902, 902, 902));
}

TEST(ObjectBuiltins, SteppingAPropertyAssignsIt) {
  exp_eval("(o := T_SHELF(), o:tags := 1, o:title := 1)");
  EXPECT_EQ(shown("{o:tags++, ++o:tags, o:tags, o:title--, o:title}"), "{1, 3, 3, 1, 0}");
}

TEST(ObjectBuiltins, ReachHiddenVariablesByLevel) {
  const auto hidden = static_cast<int>(MemberKind::hidden);
  static const xObject descriptor{{{"U", "", 0, 0, 3},
                                   {"base", "", 0, 0, 0},
                                   {"derived", "", 0, 0, 1},
                                   {std::string(kEndRecordName), "", 2},
                                   {"secret", "", 2, 0, hidden},
                                   {"secret", "", 3, 1, hidden}}};
  declare_public("o") = cre_object(2, descriptor, make_array());
  exp_eval("(_GETINST(o, 'secret', , 'own'), _GETLATEIN(o, 'secret', 1, 'inherited'))");
  EXPECT_EQ(shown("{_GETLATEIN(o, 'Secret'), _GETINST(o, 'secret', 1)}"), R"({"own", "inherited"})");

  ErrorLog log;
  exp_eval("_GETINST(o, 'secret', 2)");
  EXPECT_THAT(log.take(), testing::ElementsAre(344));
}

TEST(TypeLetters, SwitchesRevealTheExactType) {
  const DVvar packed{.VAR_TYPE = Type::variable_text, .isNil = 'C' | 0x80};
  EXPECT_EQ(type_letters(&packed), "M");
  EXPECT_EQ(type_letters(&packed, TypeDetail::exact), "VCZ");
  sw_vtype_set(1);
  sw_intvar_set(1);
  EXPECT_EQ(type_letters(&packed), "VCZ");
  EXPECT_EQ(shown("{VALTYPE(1), VALTYPE(1, 2)}"), R"({"I", "N"})");
}

TEST(Sequences, AreSeenOnlyWhileOpen) {
  begin_sequence([] {
    EXPECT_EQ(shown("ISBEGSEQ()"), ".T.");
    break_sequence();
  });
  EXPECT_EQ(shown("ISBEGSEQ()"), ".F.");
}

TEST(ScreenDispatch, HandsArgumentsToTheRunningMode) {
  ScopedValue installed(vgsRuntimeStatus._oStdIO, nullptr);
  EXPECT_EQ(shown("{ALERT('x'), DISPBOX(1, 1, 5, 5)}"), "{0, .F.}");
  const Held io(call("t_countio"));
  vgsRuntimeStatus._oStdIO = io;
  EXPECT_EQ(shown("ALERT('x', {'a'}, 1, 2, 3, 4, 5, 6, 7, 8)"), "8");
  EXPECT_EQ(shown("{DISPBOX(1, 1, 5, 5, 2, , , .T.), DISPBOX(1, 1, 5, 5, 2), received}"), "{.F., .T., 5}");

  ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  const char* boxes = "{DISPBOX(1, 1, 5, 5, 1), DISPBOX(1, 1, 5, 5), DISPBOX(1, 1, 5, 5, , , , , , 3)}";
  EXPECT_EQ(shown(boxes), "{.F., .F., .T.}");
  ScopedValue lines(flags.gui_draw_lines, true);
  EXPECT_EQ(shown(boxes), "{.T., .F., .T.}");
}

}  // namespace
}  // namespace dv::test
