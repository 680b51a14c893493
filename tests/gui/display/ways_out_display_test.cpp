// A GUI program ended from outside closes its tables in order, as QUIT does.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "gui/support/display_session.h"
#include "support/dbf_file.h"
#include "support/files.h"
#include "support/ways_out.h"

namespace dv {
namespace {

constexpr int kEndMs = 5'000;
const std::vector<std::string> kTenRecords = {test::kCreateTable, test::kAppendTenRecords};

class WaysOutOnDisplay : public testing::Test {
 protected:
  void SetUp() override { DV_NEED_DISPLAY(*display_); }

  // The table holds its ten records, and nothing but the table and the results is left.
  static void expect_closed_in_order(const test::ScriptOnDisplay& script,
                                     const std::vector<std::string>& left = {"results", "t.dbf"}) {
    const std::optional<test::DbfFile> table = test::read_dbf(script.folder() + "/t.dbf");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->problem, "");
    EXPECT_EQ(test::values_of(*table), test::ten_records());
    EXPECT_EQ(test::file_names(script.folder()), left);
  }

  // The table is made and the program waits for a key in the window that takes it, which may have replaced the
  // first one to be shown.
  static bool waits_with_ten_records(test::ScriptOnDisplay& script) {
    return script.window_shown() && script.results() == std::vector<std::string>{".T.", ".T."} && script.window_shown();
  }

  std::optional<test::VirtualDisplay> display_{std::in_place};
};

TEST_F(WaysOutOnDisplay, ASignalEndsInOrder) {
  const std::pair<int, const char*> kSignals[] = {{SIGTERM, "terminated"}, {SIGHUP, "hung up"}, {SIGQUIT, "quit"}};
  for (const auto& [signal, how] : kSignals) {
    test::ScriptOnDisplay script(kTenRecords);
    ASSERT_TRUE(waits_with_ten_records(script)) << how;
    ASSERT_EQ(test::file_names(script.folder()).size(), 3u) << how;  // the spool file besides
    script.send_signal(signal);
    EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + signal) << how;
    expect_closed_in_order(script);
  }
}

// The toolkit's threads take no signal that might overtake the first.
TEST_F(WaysOutOnDisplay, OfTwoSignalsTheFirstNamesTheExitCode) {
  constexpr int kRuns = 10;
  for (const auto& [first, second] : test::kSignalsBackToBack) {
    for (int run = 0; run < kRuns; ++run) {
      SCOPED_TRACE(testing::Message() << first << " then " << second << ", run " << run);
      test::ScriptOnDisplay script(kTenRecords);
      ASSERT_TRUE(waits_with_ten_records(script));
      script.send_signal(first);
      script.send_signal(second);
      EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + first);
      expect_closed_in_order(script);
    }
  }
}

// Whatever the hang-up's disposition: a program started to outlive its terminal cannot outlive its window.
TEST_F(WaysOutOnDisplay, TheWindowSystemGoneEndsInOrder) {
  const struct {
    const char* how;
    void (*act)(test::ScriptOnDisplay&, std::optional<test::VirtualDisplay>&);
  } kEnds[] = {
      {"window killed", [](test::ScriptOnDisplay& s, auto&) { s.xdotool("windowkill %w"); }},
      {"window destroyed", [](test::ScriptOnDisplay& s, auto&) { s.xdotool("windowclose %w"); }},
      {"server gone", [](test::ScriptOnDisplay&, auto& display) { display.reset(); }},
  };
  for (const auto& end : kEnds) {
    for (const bool hang_up_ignored : {false, true}) {
      SCOPED_TRACE(testing::Message() << end.how << (hang_up_ignored ? ", the hang-up ignored" : ""));
      if (!display_) display_.emplace();
      ASSERT_TRUE(display_->ready());
      test::ScriptOnDisplay script(kTenRecords, hang_up_ignored);
      ASSERT_TRUE(waits_with_ten_records(script));
      end.act(script, display_);
      const test::Outcome outcome = script.ended(kEndMs);
      EXPECT_EQ(outcome.exit_code, 128 + SIGHUP) << outcome.err;
      expect_closed_in_order(script);
    }
  }
}

// The program shows its window and waits for a key, and then for the dialog of the expression, which holds it.
struct DialogCase {
  const char* dialog;
  const char* expression;
};
constexpr DialogCase kDialogs[] = {
    {"run-time error box", "@1 + \"a\""},
    {"ALERT", "ALERT(\"Pick one\", {\"Apple\", \"Banana\"})"},
    {"ALERT of many buttons", "ALERT(\"Pick one\", {\"a\", \"b\", \"c\", \"d\"})"},
    {"INFOBOX", "INFOBOXNEW(, \"Caption\", \"Nobody answers\"):exec()"},
    {"font dialog", "APPOBJECT():font:dialog()"},
};

bool shows_dialog(test::ScriptOnDisplay& script) {
  return script.window_shown() && script.file_written("ready") && script.xdotool("key space") && script.dialog_shown();
}

std::vector<std::string> with_dialog(const char* expression) {
  return {test::kCreateTable, test::kAppendTenRecords, "FCLOSE(FCREATE(\"ready\"))", "INKEY(0)", expression};
}

// An end asked for from outside closes the dialog as if cancelled, and the program ends in order with the code of
// the signal; the results are never written.
TEST_F(WaysOutOnDisplay, AnOpenDialogGivesWayToASignal) {
  const int kSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
  for (const DialogCase& open : kDialogs) {
    for (const int signal : kSignals) {
      test::ScriptOnDisplay script(with_dialog(open.expression));
      ASSERT_TRUE(shows_dialog(script)) << open.dialog;
      script.send_signal(signal);
      EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + signal) << open.dialog << " " << signal;
      expect_closed_in_order(script, {"ready", "t.dbf"});
    }
  }
}

// Abort, the run-time error box's first choice, taken just after a signal came: the signal names the exit code.
TEST_F(WaysOutOnDisplay, AbortAfterASignalEndsWithTheSignalsCode) {
  test::ScriptOnDisplay script(with_dialog(kDialogs[0].expression));
  ASSERT_TRUE(shows_dialog(script));
  script.send_signal(SIGTERM);
  script.xdotool("key Return");
  EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + SIGTERM);
  expect_closed_in_order(script, {"ready", "t.dbf"});
}

TEST_F(WaysOutOnDisplay, AnOpenDialogGivesWayToTheWindowDestroyed) {
  for (const DialogCase& open : kDialogs) {
    test::ScriptOnDisplay script(with_dialog(open.expression));
    ASSERT_TRUE(shows_dialog(script)) << open.dialog;
    ASSERT_TRUE(script.xdotool("windowclose %w"));
    EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + SIGHUP) << open.dialog;
    expect_closed_in_order(script, {"ready", "t.dbf"});
  }
}

// A menu bar run from the keyboard waits in a loop of its own, which a signal ends as it ends a dialog.
TEST_F(WaysOutOnDisplay, AMenuBarRunFromTheKeyboardGivesWayToASignal) {
  test::ScriptOnDisplay script(with_dialog(
      "(bar := TOPBARNEW(), bar:additem(MENUITEMNEW(\"&File\", POPUPNEW())), FCLOSE(FCREATE(\"run\")), bar:exec())"));
  ASSERT_TRUE(script.window_shown() && script.file_written("ready") && script.xdotool("key space"));
  ASSERT_TRUE(script.file_written("run"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // into the bar's loop
  script.send_signal(SIGTERM);
  EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + SIGTERM);
  expect_closed_in_order(script, {"ready", "run", "t.dbf"});
}

// During the end that a signal began, a dialog of an EXIT procedure does not open and a key wait answers at once, so
// that nobody has to answer them.
TEST_F(WaysOutOnDisplay, NoDialogOrKeyWaitHoldsTheEndOfASignal) {
  for (const char* wait : {"ALERT(\"Good bye\")", "INKEY(0)"}) {
    test::ScriptOnDisplay script(
        {test::kCreateTable, test::kAppendTenRecords, std::string("@(at_exit := {|| ") + wait + "}, .T.)"});
    ASSERT_TRUE(script.window_shown());
    ASSERT_EQ(script.results().size(), 3u);
    script.send_signal(SIGTERM);
    EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + SIGTERM) << wait;
    expect_closed_in_order(script);
  }
}

// Every interactive built-in and class of the toolkit's mode in an EXIT procedure after each ending signal: its key
// wait answers at once, it ends as Esc ends it, and the end goes on to close the table in order.
TEST_F(WaysOutOnDisplay, NoInteractiveWaitHoldsTheEndOfASignal) {
  for (const char* wait : test::waits_of(kGuiMode)) {
    for (const int signal : test::kEndingSignals) {
      SCOPED_TRACE(testing::Message() << wait << " after " << signal);
      test::ScriptOnDisplay script(
          {test::kCreateTable, test::kAppendTenRecords, test::kWaitBlocks, test::exit_procedure_waiting_in(wait)});
      ASSERT_TRUE(script.window_shown());
      ASSERT_EQ(script.results().size(), 4u);
      script.send_signal(signal);
      EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + signal);
      expect_closed_in_order(script, {"ending", "results", "t.dbf", "waited"});
    }
  }
}

// During that end a key wait without limit answers Esc at once, as when the keys have run out, and an EXIT procedure
// that waits on and on gets the end at once: "k27" is all that its waits leave, and the table is closed in order.
TEST_F(WaysOutOnDisplay, AKeyWaitDuringTheEndOfASignalAnswersAtOnce) {
  test::ScriptOnDisplay script({test::kCreateTable, test::kAppendTenRecords,
                                R"(@(waits := {|| FCLOSE(FCREATE("k" + LTRIM(STR(INKEY(0)))))}, .T.))",
                                R"(@(at_exit := {|| AEVAL(ARRAY(1000), waits), FCLOSE(FCREATE("waited"))}, .T.))"});
  ASSERT_TRUE(script.window_shown());
  ASSERT_EQ(script.results().size(), 4u);
  script.send_signal(SIGTERM);
  EXPECT_EQ(script.ended(kEndMs).exit_code, 128 + SIGTERM);
  expect_closed_in_order(script, {"k27", "results", "t.dbf"});
}

// The break's question comes over an open dialog, which stays when it is answered No.
TEST_F(WaysOutOnDisplay, TheBreakAsksOverAnOpenDialog) {
  test::ScriptOnDisplay script(with_dialog(kDialogs[0].expression));
  ASSERT_TRUE(shows_dialog(script));
  script.send_signal(SIGINT);
  ASSERT_TRUE(script.dialog_shown());
  ASSERT_TRUE(script.xdotool("key Escape"));
  EXPECT_TRUE(script.dialog_shown()) << "the error box went with the question";
  script.send_signal(SIGINT);
  ASSERT_TRUE(script.dialog_shown());
  ASSERT_TRUE(script.xdotool("key y"));
  EXPECT_EQ(script.ended(kEndMs).exit_code, 0);
  expect_closed_in_order(script, {"ready", "t.dbf"});
}

TEST_F(WaysOutOnDisplay, TheBreakStillAsks) {
  test::ScriptOnDisplay script(kTenRecords);
  ASSERT_TRUE(waits_with_ten_records(script));
  script.send_signal(SIGINT);
  ASSERT_TRUE(script.dialog_shown());
  ASSERT_TRUE(script.xdotool("key Escape"));
  ASSERT_TRUE(script.window_shown());
  script.send_signal(SIGINT);
  ASSERT_TRUE(script.dialog_shown());
  ASSERT_TRUE(script.xdotool("key y"));
  EXPECT_EQ(script.ended(kEndMs).exit_code, 0);
  expect_closed_in_order(script);
}

TEST_F(WaysOutOnDisplay, AWindowManagersCloseStillQuits) {
  test::ScriptOnDisplay script(kTenRecords);
  ASSERT_TRUE(waits_with_ten_records(script));
  ASSERT_TRUE(script.ask_to_close());
  EXPECT_EQ(script.ended(kEndMs).exit_code, 0);
  expect_closed_in_order(script);
}

TEST_F(WaysOutOnDisplay, AWindowManagersCloseQuitsOverAnOpenDialog) {
  for (const DialogCase& open : kDialogs) {
    test::ScriptOnDisplay script(with_dialog(open.expression));
    ASSERT_TRUE(shows_dialog(script)) << open.dialog;
    ASSERT_TRUE(script.ask_to_close());
    EXPECT_EQ(script.ended(kEndMs).exit_code, 0) << open.dialog;
    expect_closed_in_order(script, {"ready", "t.dbf"});
  }
}

}  // namespace
}  // namespace dv
