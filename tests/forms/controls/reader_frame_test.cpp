// The frame of the control readers, with a reader of its own over an object that logs what it is sent.
#include "forms/controls/reader_frame.h"

#include <gmock/gmock.h>

#include "core/eval/evaluator.h"
#include "core/keyboard/keys.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

using controls::ControlReading, controls::KeyRule, controls::ReaderTraits, controls::Step;

constexpr Ivar kLog{"log"};

void log_message(Method& m) { m.self[kLog].append(std::string(m.name())); }

DV_CLASS(_Probe, t_probe) {
  c.exported(kLog, Type::array)
      .exported(Ivar("exitstate"), Type::integer, -9)
      .exported(Ivar("buffer"), Type::integer)
      .exported(Ivar("keypress"));
  for (const char* message : {"setfocus", "display", "killfocus"}) c.method(message, log_message);
}

bool is_probe(Value object) { return controls::is_of_class(object, "_Probe"); }

// Counts the letters a, leaves down on Tab and up on "u"; it knows no Esc.
class ProbeReading : public ControlReading {
 public:
  ProbeReading(Value probe, bool takes_keypress) : ControlReading(probe, takes_keypress ? kQueueing : kPlain) {}

 private:
  static constexpr ReaderTraits kPlain{.title = "ProbeHandler", .accepts = is_probe};
  static constexpr ReaderTraits kQueueing{.title = "ProbeHandler", .accepts = is_probe, .takes_keypress = true};
  static const KeyRule<ProbeReading> kKeys[];

  void start() override { get(object(), "log").append(in_read() ? "in read" : "alone"); }
  Step handle(int key) override;

  Step count(int) {
    put(object(), "buffer", get(object(), "buffer").integer() + 1);
    return Step::read_on;
  }
};

const KeyRule<ProbeReading> ProbeReading::kKeys[] = {
    {{.codes = {key::tab}}, ExitState::down},
    {{.characters = "u"}, ExitState::up},
    {{.characters = "a"}, {}, &ProbeReading::count},
};

Step ProbeReading::handle(int key) { return dispatch(kKeys, key); }

DV_BUILTIN(t_probeha) { return ProbeReading(args[0], args.logical_or(1, false)).run(); }

std::string shown(const std::string& expression) { return show(exp_eval(expression)); }

TEST(ReaderFrame, ReadsUntilAKeyLeavesAndSaysHow) {
  // exit state, keys typed ahead: the answer, the exit state afterwards and the messages.
  const struct {
    const char* state;
    const char* keys;
    const char* expected;
  } kCases[] = {
      {"0", "'aaxa' + CHR(9) + 'a'", R"({3, 2, {"setfocus", "display", "in read", "killfocus"}, 1})"},
      {"-1", "'u'", R"({0, 1, {"setfocus", "display", "in read", "killfocus"}, 0})"},
      {"-9", "'a' + CHR(9)", R"({1, -9, {"setfocus", "display", "alone", "killfocus"}, 0})"},
      {"-2", "'u'", R"({0, -9, {"setfocus", "display", "alone", "killfocus"}, 0})"},
  };
  for (const auto& each : kCases) {
    const std::string run = std::string("(p := T_PROBE(), p:exitstate := ") + each.state + ", __KEYBOARD(" + each.keys +
                            "), n := T_PROBEHA(p), {n, p:exitstate, p:log, NEXTKEY() == 97})";
    EXPECT_EQ(shown("(r := " + run + ", {r[1], r[2], r[3], IIF(r[4], 1, 0)})"), each.expected) << each.keys;
  }
}

TEST(ReaderFrame, EndsAsEscapeWhenNoKeyCanCome) {
  EXPECT_EQ(shown("(p := T_PROBE(), p:exitstate := 0, __KEYBOARD('aa'), {T_PROBEHA(p), p:exitstate})"), "{2, 7}");
  EXPECT_EQ(shown("(p := T_PROBE(), __KEYBOARD(''), {T_PROBEHA(p), p:exitstate})"), "{0, -9}");
}

TEST(ReaderFrame, TakesTheQueuedKeyFirstWhenItsReaderDoes) {
  EXPECT_EQ(shown("(p := T_PROBE(), p:exitstate := 0, p:keypress := 117, __KEYBOARD('a'), "
                  "{T_PROBEHA(p, .T.), p:exitstate, p:keypress, NEXTKEY()})"),
            "{0, 1, NIL, 97}");
  EXPECT_EQ(shown("(p := T_PROBE(), p:exitstate := 0, p:keypress := 117, __KEYBOARD('a'), "
                  "{T_PROBEHA(p), p:exitstate, p:keypress})"),
            "{1, 7, 117}");
}

TEST(ReaderFrame, RefusesAnObjectOfAnotherClass) {
  ErrorLog log;
  EXPECT_EQ(shown("T_PROBEHA(5)"), "NIL");
  EXPECT_EQ(log.last().description, "Wrong argument type;ProbeHandler(): wrong object class - not object");
  EXPECT_EQ(shown("(o := ERRORNEW(), {T_PROBEHA(o), o:cargo})"), "{NIL, NIL}");
  EXPECT_EQ(log.last().description, "Wrong argument type;ProbeHandler(): wrong object class - ERROR");
  EXPECT_THAT(log.take(), testing::ElementsAre(312, 312));
}

}  // namespace
}  // namespace dv::test
