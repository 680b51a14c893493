// MEMOEDIT() on the character screen: typing, saving, the user function's protocol, the help and the end of input.
#include <optional>

#include "support/files.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

const TerminalOptions kScreen{.rows = 24, .cols = 80};

// The window begins at row 2, column 10.
class MemoSession {
 public:
  // With `piped_keys`, standard input is a file of those keys, and then ends.
  explicit MemoSession(std::string_view memo, const std::string& how = "", std::string_view answers = "",
                       const std::optional<std::string>& piped_keys = std::nullopt) {
    write_file(folder_.path() + "/memo", memo);
    write_file(folder_.path() + "/answers", answers);
    TerminalOptions options = kScreen;
    options.folder = folder_.path();
    if (piped_keys) {
      options.input_file = folder_.path() + "/keys";
      write_file(options.input_file, *piped_keys);
    }
    session_ =
        std::make_unique<TerminalSession>(terminal_program("memo_editing"), std::vector<std::string>{how}, options);
  }

  TerminalSession& operator*() { return *session_; }
  TerminalSession* operator->() { return session_.get(); }

  std::string window_row(int row) const { return session_->text(2 + row, 10, 40); }
  std::string edited() {
    EXPECT_EQ(session_->exit_code(), 0);
    return read_file(folder_.path() + "/edited");
  }
  std::string modes() const { return read_file(folder_.path() + "/modes"); }

 private:
  TempFolder folder_;
  std::unique_ptr<TerminalSession> session_;
};

std::string trimmed(std::string text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

TEST(TerminalMemoEdit, TypingMidParagraphRewrapsAndCtrlWSavesTheExactBytes) {
  const std::string memo("aaa bbb ccc ddd\r\nz\0y\x1a", 21);
  MemoSession session(memo);
  ASSERT_TRUE(session->wait_for("aaa bbb ccc ddd"));
  session->type(keys::kInsert + keys::kRight + keys::kRight + keys::kRight + keys::kRight + "12345 67890 ");
  ASSERT_TRUE(session->wait_for("aaa 12345 67890 bbb"));
  EXPECT_EQ(trimmed(session.window_row(1)), "ccc ddd");
  session->type(keys::ctrl('W'));
  EXPECT_EQ(session.edited(), std::string("aaa 12345 67890 bbb \x8d\nccc ddd \r\nz\0y\x1a ", 37));
}

TEST(TerminalMemoEdit, EscAsksBeforeItDropsAChange) {
  MemoSession session("first line");
  ASSERT_TRUE(session->wait_for("first line"));
  session->type("X" + keys::kEscape);
  ASSERT_TRUE(session->wait_for("Abort Edit (Y/N)?"));
  session->type("n" + keys::kEnd + "!" + keys::kEscape);
  ASSERT_TRUE(session->wait_for("Xirst line!"));
  session->type("y");
  EXPECT_EQ(session.edited(), "first line");
}

TEST(TerminalMemoEdit, TheUserFunctionSeesEachMode) {
  // 34 at the start turns word wrap off and asks again; F2 answered with 2 reformats; Esc then ends.
  MemoSession session("one two", "watched", "34 0 0 2");
  ASSERT_TRUE(session->wait_for("one two"));
  session->type("x" + keys::function(2) + keys::kEscape);
  EXPECT_EQ(session.edited(), "one two");
  EXPECT_EQ(session.modes(), "3 3 0 2 2 ");
}

TEST(TerminalMemoEdit, TheKeyStepOfTheGuiEditorAnswersZero) {
  ScriptSession script({{"{MEMOEDITHA('f', 3, 0, 0, .T., NIL), MEMOEDITHA()}", "{0, 0}"}}, kScreen);
  EXPECT_TRUE(script.finish());
}

TEST(TerminalMemoEdit, F1ShowsTheHelpInTwoBoxesOnA24RowScreen) {
  MemoSession session("text");
  ASSERT_TRUE(session->wait_for("text"));
  session->type(keys::function(1));
  ASSERT_TRUE(session->wait_for("MemoEdit Help"));  // the title comes before the rest of the box
  EXPECT_TRUE(session->wait_for("Function keys for this embedded editor"));
  EXPECT_TRUE(session->wait_for("Ctrl-PgUp,-PgDn       begin/end of text"));
  EXPECT_FALSE(session->shows("delete word right"));
  session->type(keys::kEnter);
  ASSERT_TRUE(session->wait_for("delete word right"));
  session->type(keys::kEnter);
  ASSERT_TRUE(session->wait_until_gone("MemoEdit Help"));
  session->type("A" + keys::ctrl('W'));
  EXPECT_EQ(session.edited(), "Aext ");
}

TEST(TerminalMemoEdit, ViewModeScrollsAndSavesNothing) {
  std::string memo;
  for (int line = 1; line <= 30; ++line) memo += "line " + std::to_string(line) + "\r\n";
  MemoSession session(memo, "viewed");
  ASSERT_TRUE(session->wait_for("line 10"));
  session->type(keys::kDown + keys::kDown + "xyz");
  ASSERT_TRUE(session->wait_until([&] { return trimmed(session.window_row(0)) == "line 3"; }));
  session->type(keys::ctrl('W'));
  EXPECT_EQ(session.edited(), memo);
}

// However long its lines may be, the editor takes memory for its text alone, in view mode too.
TEST(TerminalMemoEdit, TakesMemoryForItsTextAndNotForItsLineLength) {
  std::vector<Step> steps;
  for (const char* length : {"1E7", "1E8", "1E9", "2^31", "2^32", "1E308 * 10", "1E308"}) {
    steps.push_back({std::string("MEMOEDIT('one two', 2, 2, 10, 40, .T., , ") + length + ")", "\"xne two \""});
  }
  steps.push_back({"MEMOEDIT('one two', 2, 2, 10, 40, .F., , 1E9)", "\"one two\""});
  ScriptSession script(steps, {.data_limit_mb = 200});
  std::string keys;
  for (std::size_t i = 1; i < steps.size(); ++i) keys += "x" + keys::ctrl('W');
  script.type(keys + keys::kRight + keys::ctrl('W'));
  EXPECT_TRUE(script.finish());
}

TEST(TerminalMemoEdit, EndsAsWithEscWhenTheInputEnds) {
  // Also when the input ends at the question whether to drop a change.
  for (const std::string& keys : {std::string(), "X" + keys::kEscape}) {
    MemoSession session("kept as it was", "", "", keys);
    EXPECT_EQ(session.edited(), "kept as it was") << keys;
  }
}

}  // namespace
}  // namespace dv::test
