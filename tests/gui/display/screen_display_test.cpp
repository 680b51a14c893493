// GUI programs on a virtual display, typed at with xdotool and looked at in screenshots. No test fixes the metrics of
// a font: the cell size comes from the program.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <thread>
#include <utility>
#include <vector>

#include "gui/support/display_session.h"

namespace dv::test {
namespace {

constexpr int kWindowWidth = 800, kWindowHeight = 600;
constexpr int kShotMs = 200;

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override { DV_NEED_DISPLAY(display_); }

  // The program on the display, its window large enough for the screen and holding the focus.
  static std::unique_ptr<ScriptOnDisplay> start(const std::vector<std::string>& expressions) {
    auto program = std::make_unique<ScriptOnDisplay>(expressions);
    if (!program->window_shown()) {
      ADD_FAILURE() << "the main window did not show: " << program->finish().err;
      return program;
    }
    program->xdotool("windowsize --sync %w " + std::to_string(kWindowWidth) + " " + std::to_string(kWindowHeight));
    program->xdotool("windowfocus --sync %w");
    program->xdotool("mousemove --window %w 300 200");
    return program;
  }

  // Screenshots until one shows what is asked: a loaded machine paints late.
  template <class Shown>
  static bool shows(ScriptOnDisplay& program, QImage& shot, Shown shown, int timeout_ms = 30'000) {
    for (int waited = 0; waited <= timeout_ms; waited += kShotMs) {
      shot = program.screenshot();
      if (!shot.isNull() && shown(shot)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(kShotMs));
    }
    return false;
  }

  VirtualDisplay display_;
};

bool is_blue(QColor c) { return c.blue() > 100 && c.red() < 60 && c.green() < 60; }
bool is_dark(QColor c) { return c.lightness() < 100; }

QRect bounds_of(const QImage& image, bool (*test)(QColor)) {
  QRect found;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (test(image.pixelColor(x, y))) found |= QRect(x, y, 1, 1);
    }
  }
  return found;
}

bool any_dark(const QImage& image, QRect area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.valid(x, y) && is_dark(image.pixelColor(x, y))) return true;
    }
  }
  return false;
}

TEST_F(DisplayTest, OutputOfExpressionsShowsInPlace) {
  auto program = start({"APPOBJECT():colsize", "APPOBJECT():rowsize", "QOUT(\"Harvest\")", "DEVPOS(5, 10)",
                        "DEVOUT(\"Said here\")", "DISPBOX(8, 10, 14, 40, 1, , , .T.)", "SETCOLOR(\"W+/B\")",
                        "DEVPOS(16, 10)", "DEVOUT(\"  blue  \")"});
  const std::vector<std::string> results = program->results();
  ASSERT_EQ(results.size(), 9u);
  const int cw = std::stoi(results[0]), rh = std::stoi(results[1]);
  QImage shot;
  QRect blue;
  // The window is painted when the program waits.
  ASSERT_TRUE(shows(*program, shot, [&](const QImage& s) { return !(blue = bounds_of(s, is_blue)).isEmpty(); }))
      << "the coloured text is not shown";
  EXPECT_NEAR(blue.width(), 8 * cw, 1);
  EXPECT_NEAR(blue.height(), rh, 1);
  const QPoint origin = blue.topLeft() - QPoint(10 * cw, 16 * rh);  // where row 0 and column 0 begin
  EXPECT_TRUE(any_dark(shot, QRect(origin + QPoint(0, rh), QSize(7 * cw, rh)))) << "? shows nothing on row 1";
  EXPECT_TRUE(any_dark(shot, QRect(origin + QPoint(10 * cw, 5 * rh), QSize(9 * cw, rh)))) << "no @..SAY at 5, 10";
  EXPECT_FALSE(any_dark(shot, QRect(origin + QPoint(20 * cw, 5 * rh), QSize(5 * cw, rh))));
  const QRect left_side(origin + QPoint(10 * cw + cw / 2 - 1, 10 * rh), QSize(3, 3 * rh));
  EXPECT_TRUE(any_dark(shot, left_side)) << "the box's left side is missing";
  EXPECT_FALSE(any_dark(shot, left_side.translated(5 * cw, 0))) << "the box is not empty inside";
  program->finish();
}

struct KeyRun {
  const char* title;
  bool caps_lock;
};

// Each key is typed once the program has taken the one before: a key typed between two INKEYs waits in the queue of
// the window system, since nothing delivers events there, and reaches the next INKEY's collection. The INKEYs wait
// for as long as it takes, and é has a key of its own, which does not go while the program is yet to read it.
TEST_F(DisplayTest, KeysAndClicksBecomeInkeyCodes) {
  const std::vector<const char*> typed = {"key F2", "key ctrl+a", "click 1", "type \xC3\xA9", "key Tab"};
  std::string keys = "{FCLOSE(FCREATE(\"ready\"))";
  for (size_t i = 0; i < typed.size(); ++i) {
    keys += ", INKEY(0, 130), FCLOSE(FCREATE(\"took" + std::to_string(i) + "\"))";
  }
  keys += ", oApplic:mcol() > 0, oApplic:mrow() > 0}";
  ASSERT_TRUE(map_spare_key(display_.name(), "eacute"));
  for (const KeyRun run : {KeyRun{"plain", false}, KeyRun{"Caps Lock on", true}}) {
    auto program = start({keys});
    ASSERT_TRUE(program->file_written("ready"));
    if (run.caps_lock) program->xdotool("key Caps_Lock");
    for (size_t i = 0; i < typed.size(); ++i) {
      program->xdotool(typed[i]);
      ASSERT_TRUE(program->file_written("took" + std::to_string(i))) << run.title << ": " << typed[i];
    }
    EXPECT_EQ(program->results(), (std::vector<std::string>{"{.T., -1, .T., 1, .T., 1002, .T., 233, .T., 9, .T., "
                                                            ".T., .T.}"}))
        << run.title;
    if (run.caps_lock) program->xdotool("key Caps_Lock");
    program->finish();
  }
}

// No mouse object stands behind MROW and MCOL, which answer 0 as in the basic mode; the clicks are the application's.
TEST_F(DisplayTest, MrowAndMcolAnswerNumbers) {
  auto program = start({"{MROW(), MCOL(), MROW(.T.), MCOL(.T.)}"});
  EXPECT_EQ(program->results(), std::vector<std::string>{"{0, 0, 0, 0}"});
  program->finish();
}

// Shift and the letter come at the same moment, and are two keys all the same.
TEST_F(DisplayTest, AcceptTakesWhatIsTypedUpToEnter) {
  auto program = start({"FCLOSE(FCREATE(\"ready\"))", "__ACCEPT(\"Name? \")"});
  ASSERT_TRUE(program->file_written("ready"));
  program->xdotool("type --delay 100 bAnBx");
  program->xdotool("key BackSpace Return");
  EXPECT_EQ(program->results(), (std::vector<std::string>{".T.", "\"bAnB\""}));
  program->finish();
}

TEST_F(DisplayTest, WindowsOpenSelectAndClose) {
  auto program = start({"n := win:open(2, 2, 10, 30, .F., \"Second\", 0, .F.)", "DEVOUT(\"in the second\")",
                        "win:select(1)", "win:close(n)", "win:maxwinid()"});
  EXPECT_EQ(program->results(), (std::vector<std::string>{"2", "NIL", "2", "1", "1"}));
  program->finish();
}

TEST_F(DisplayTest, AlertAnswersTheButtonChosen) {
  auto program = start({"ALERT(\"Pick one\", {\"Apple\", \"Banana\", \"Cherry\"})"});
  ASSERT_TRUE(program->dialog_shown());
  program->xdotool("key b");
  EXPECT_EQ(program->results(), std::vector<std::string>{"2"});
  program->finish();
}

// The toolkit's message box has room for three buttons; ALERT shows every one all the same.
TEST_F(DisplayTest, AlertShowsEveryButtonGiven) {
  auto program = start({"ALERT(\"Pick one\", {\"Apple\", \"Banana\", \"Cherry\", \"Damson\"})"});
  ASSERT_TRUE(program->dialog_shown());
  program->xdotool("key Tab Tab Tab space");
  EXPECT_EQ(program->results(), std::vector<std::string>{"4"});
  program->finish();
}

// The buttons of a row across the dialog: the runs of pixels unlike its background on the lowest line that crosses
// as many buttons as asked, each at least a small button wide and narrower than half the dialog.
std::vector<QRect> button_row(const QImage& shot, const QRect& dialog, int count) {
  const QRgb ground = shot.pixel(dialog.left() + 2, dialog.top() + 2);
  for (int y = dialog.bottom() - 2; y > dialog.center().y(); --y) {
    std::vector<QRect> runs;
    for (int x = dialog.left() + 2, start = -1; x <= dialog.right() - 1; ++x) {
      const bool ground_here = shot.pixel(x, y) == ground || x == dialog.right() - 1;
      if (!ground_here && start < 0) start = x;
      if (ground_here && start >= 0) {
        if (x - start >= 30 && x - start < dialog.width() / 2) runs.emplace_back(start, y, x - start, 1);
        start = -1;
      }
    }
    if (static_cast<int>(runs.size()) == count) return runs;
  }
  return {};
}

// The row of buttons once the dialog shows it in one place over two screenshots: a loaded machine maps a dialog
// before it paints it, and may place it anew meanwhile. The dialog's rectangle is where the row was found.
std::vector<QRect> buttons_shown(ScriptOnDisplay& program, QRect& dialog, int count) {
  std::vector<QRect> before, now;
  const auto found = [&] { return static_cast<int>(now.size()) == count && now == before; };
  for (int waited = 0; waited <= 30'000 && !found(); waited += kShotMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kShotMs));
    dialog = program.dialog_rect();
    const QImage shot = program.screenshot();
    before = std::exchange(now, shot.isNull() ? std::vector<QRect>() : button_row(shot, dialog, count));
  }
  return found() ? now : std::vector<QRect>();
}

// The buttons stand in the order given: each click on the n-th from the left answers n.
TEST_F(DisplayTest, AlertButtonsStandInTheOrderGiven) {
  const std::string alert = "ALERT(\"Order\", {\"Alpha\", \"Beta\", \"Gamma\"})";
  auto program = start({alert, alert, alert});
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(program->dialog_shown()) << n;
    QRect dialog;
    const std::vector<QRect> buttons = buttons_shown(*program, dialog, 3);
    ASSERT_EQ(buttons.size(), 3u) << "no row of three buttons";
    const QPoint centre = buttons[n].center();
    program->xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()) + " click 1");
  }
  EXPECT_EQ(program->results(), (std::vector<std::string>{"1", "2", "3"}));
  program->finish();
}

// Five hundred long lines scroll inside the dialog, which stays on the screen with its button.
TEST_F(DisplayTest, AnAlertOfManyLinesStaysOnTheScreen) {
  auto program = start({"ALERT(REPLICATE(\"A long line of the message, and it goes on and on;\", 500))"});
  ASSERT_TRUE(program->dialog_shown());
  QRect dialog;
  const std::vector<QRect> buttons = buttons_shown(*program, dialog, 1);
  ASSERT_EQ(buttons.size(), 1u) << "no button";
  EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(dialog)) << dialog.y() << " " << dialog.height();
  const QPoint centre = buttons[0].center();
  program->xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()) + " click 1");
  EXPECT_EQ(program->results(), std::vector<std::string>{"1"});
  program->finish();
}

// What a smaller window hid shows again when the window grows back.
TEST_F(DisplayTest, AResizeKeepsTheScreen) {
  auto program = start({"APPOBJECT():colsize", "SETCOLOR(\"W+/B\")", "DEVPOS(20, 60)", "DEVOUT(\"  far  \")",
                        "SETCOLOR(\"W/N\")", "oApplic:resize(10, 40)", "oApplic:resize(25, 80)"});
  const std::vector<std::string> results = program->results();
  ASSERT_EQ(results.size(), 7u);
  const int cw = std::stoi(results[0]);
  program->xdotool("windowsize --sync %w " + std::to_string(kWindowWidth) + " " + std::to_string(kWindowHeight));
  // Right of column 40, where the status bar's clock does not reach.
  const QRect right_part(40 * cw, 0, 1024 - 40 * cw, 768);
  QImage shot;
  QRect blue;
  EXPECT_TRUE(shows(*program, shot, [&](const QImage& s) {
    blue = bounds_of(s.copy(right_part), is_blue);
    return std::abs(blue.width() - 7 * cw) <= 1;
  })) << "the text beyond the smaller window is gone";
  program->finish();
}

TEST_F(DisplayTest, MessageBoxAnswersNothingOnItsTimeOut) {
  auto program = start({"INFOBOXNEW(, \"Caption\", \"Nobody answers\"):exec(1)"});
  EXPECT_EQ(program->results(), std::vector<std::string>{"0"});
  program->finish();
}

TEST_F(DisplayTest, RunTimeErrorShowsItsDialog) {
  auto program = start({"@1 + \"a\""});
  ASSERT_TRUE(program->dialog_shown()) << "no error dialog";
  program->xdotool("key Return");  // Abort, the first choice
  const Outcome outcome = program->finish();
  EXPECT_EQ(outcome.signal, 0) << "the program did not end by itself";
  EXPECT_NE(outcome.exit_code, 0);
  EXPECT_TRUE(program->results(1000).empty());
}

}  // namespace
}  // namespace dv::test
