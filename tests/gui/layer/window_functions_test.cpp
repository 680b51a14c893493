// The flat functions that place, show and focus the main window and its screens, and the main window's bars, context
// menu and mouse trap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "builtins/settings/hooks.h"
#include "core/util/scope.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/screen.h"
#include "gui/layer/input/key_table.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/screen/screen_links.h"
#include "gui/layer/screen/text_cursor.h"
#include "gui/support/main_window.h"

namespace dv {
namespace {

using test::kSdiRecord;
using test::MainWindowTest;

constexpr int kUnknownId = 99;

enum WindowState { kNormal = 1, kMinimised = 2, kMaximised = 3, kUnchanged = 0 };

// A top-level screen over the SDI window's central one, which is screen 1.
class WindowFunctionsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    build(kSdiRecord);
    top_ = DVGUICreateWindow("Top", kTopLevelWindow);
    ASSERT_GT(top_, 1);
    ASSERT_TRUE(DVGUIDisplayWindow(top_));
    pump();
  }

  DvGuiScreen* top() const { return window()->screen(top_); }

  int top_ = -1;
};

// A screen's state is read before the action; id 1 is the main window here, whatever screen has that id.
TEST_F(WindowFunctionsTest, AScreenIsIconifiedMaximisedAndRestoredByItsId) {
  const struct {
    bool (*act)(int);
    int state;
  } kActions[] = {{DVGUIIconifyWindow, kMinimised}, {DVGUIMaximiseWindow, kMaximised}, {DVGUIRestoreWindow, kNormal}};
  for (const auto& [act, state] : kActions) {
    EXPECT_TRUE(act(top_));
    pump();
    EXPECT_EQ(DVGUISetGetMaxMin(top_, kUnchanged), state);
    EXPECT_FALSE(act(kUnknownId));
  }
  EXPECT_EQ(DVGUISetGetMaxMin(top_, kMaximised), kNormal);
  EXPECT_TRUE(top()->isMaximized());
  EXPECT_EQ(DVGUISetGetMaxMin(top_, 7), kMaximised) << "an unknown action changes nothing";
  EXPECT_EQ(DVGUISetGetMaxMin(1, kMinimised), kNormal);
  EXPECT_TRUE(window()->isMinimized());
  EXPECT_FALSE(window()->screen(1)->window()->isMinimized() && window()->screen(1)->window() != window());
  EXPECT_EQ(DVGUISetGetMaxMin(1, kNormal), kMinimised);
  EXPECT_EQ(DVGUISetGetMaxMin(kUnknownId, kMaximised), 0);
}

// The focus goes to a screen by its id, and on from it to the next screen by id, round to the first.
TEST_F(WindowFunctionsTest, TheFocusGoesToAScreenAndOnToTheNext) {
  EXPECT_TRUE(DVGUIFocusWindow(top_));
  pump();
  EXPECT_EQ(DVGUIFocusedWindowId(), top_);
  EXPECT_TRUE(DVGUIClearWindowFocus(top_));
  pump();
  EXPECT_EQ(DVGUIFocusedWindowId(), 1);
  EXPECT_TRUE(DVGUIRaiseWindow(top_));
  EXPECT_TRUE(top()->isVisible());
  for (bool (*act)(int) : {DVGUIFocusWindow, DVGUIClearWindowFocus, DVGUIRaiseWindow}) EXPECT_FALSE(act(kUnknownId));
}

// A top-level screen's place counts from the main window's central widget; centring puts it in the middle of the
// desktop, and without centre it is only held inside the desktop.
TEST_F(WindowFunctionsTest, AScreenIsPlacedAndMeasuredByItsId) {
  EXPECT_TRUE(DVGUIResizeUserWindow(top_, 300, 200));
  EXPECT_TRUE(DVGUIMoveUserWindow(top_, 30, 40));
  pump();
  EXPECT_EQ(std::pair(DVGUIUserWindowX(top_), DVGUIUserWindowY(top_)), std::pair(30, 40));
  EXPECT_EQ(std::pair(DVGUIUserWindowWidth(top_), DVGUIUserWindowHeight(top_)), std::pair(300, 200));
  const QSize desktop = QGuiApplication::primaryScreen()->size();
  const QWidget* shown = top()->window();
  EXPECT_TRUE(DVGUICenterUserWindow(top_, 1));
  EXPECT_EQ(shown->pos(), QPoint(desktop.width() / 2 - shown->width() / 2, desktop.height() / 2 - shown->height() / 2));
  top()->window()->move(-50, desktop.height());
  EXPECT_TRUE(DVGUICenterUserWindow(top_, 0));
  EXPECT_EQ(shown->pos(), QPoint(0, desktop.height() - shown->height()));
  for (int (*measure)(int) : {DVGUIUserWindowX, DVGUIUserWindowY, DVGUIUserWindowWidth, DVGUIUserWindowHeight,
                              DVGUIUserWindowContentWidth, DVGUIUserWindowContentHeight}) {
    EXPECT_EQ(measure(kUnknownId), 0);
  }
  EXPECT_FALSE(DVGUIMoveUserWindow(kUnknownId, 1, 1));
  EXPECT_FALSE(DVGUICenterUserWindow(kUnknownId, 1));
}

// The contents are at least what shows, less one pixel; a point beyond them scrolls into view.
TEST_F(WindowFunctionsTest, TheContentsAreMeasuredAndScrolledIntoView) {
  DvGuiScreen* screen = top();
  DVGUIResizeUserWindow(top_, 300, 200);
  pump();
  const QSize visible = screen->viewport()->size();
  EXPECT_EQ(DVGUIUserWindowContentWidth(top_), std::max(screen->contentsSize().width(), visible.width()) - 1);
  EXPECT_EQ(DVGUIUserWindowContentHeight(top_), std::max(screen->contentsSize().height(), visible.height()) - 1);
  screen->setImageSize(2000, 1500);
  pump();
  EXPECT_EQ(DVGUIUserWindowContentWidth(top_), screen->contentsSize().width() - 1);
  EXPECT_GE(DVGUIUserWindowContentWidth(top_), 1999);
  EXPECT_GE(DVGUIUserWindowContentHeight(top_), 1499);
  EXPECT_TRUE(DVGUIUserWindowEnsureVisible(top_, 1500, 1000, 10, 10));
  EXPECT_GT(screen->horizontalScrollBar()->value(), 0);
  EXPECT_GT(screen->verticalScrollBar()->value(), 0);
  EXPECT_FALSE(DVGUIUserWindowEnsureVisible(kUnknownId, 0, 0, 0, 0));
}

// Colours, fonts and the text cursor are each screen's own.
TEST_F(WindowFunctionsTest, AScreenTakesItsBackgroundFontAndCursor) {
  EXPECT_TRUE(DVGUISetBackground(top_, 10, 20, 30));
  int red = -1, green = -1, blue = -1;
  EXPECT_TRUE(DVGUIGetBackground(top_, &red, &green, &blue));
  EXPECT_EQ((std::vector{red, green, blue}), (std::vector{10, 20, 30}));
  EXPECT_TRUE(DVGUIGetBackground(1, &red, &green, &blue));
  EXPECT_NE((std::vector{red, green, blue}), (std::vector{10, 20, 30}));
  QFont font = top()->font();
  font.setPointSize(font.pointSize() + 7);
  EXPECT_TRUE(DVGUISetWindowFontS(top_, &font));
  EXPECT_EQ(top()->font().pointSize(), font.pointSize());
  EXPECT_FALSE(DVGUISetWindowFontS(top_, nullptr));
  const DvGuiScreen* central = window()->screen(1);
  const QRect central_cursor = central->cursorRect();
  EXPECT_TRUE(DVGUISetCursor(top_, 1, 16, 32, kCursorBox, 1));
  ASSERT_NE(top()->cursorStyle(), nullptr);
  EXPECT_EQ(top()->cursorRect().topLeft(), QPoint(16, 32));
  EXPECT_EQ(central->cursorRect(), central_cursor);
  EXPECT_FALSE(DVGUISetBackground(kUnknownId, 1, 2, 3));
  EXPECT_FALSE(DVGUIGetBackground(kUnknownId, &red, &green, &blue));
  EXPECT_FALSE(DVGUISetCursor(kUnknownId, 1, 0, 0, 1, 0));
}

TEST_F(MainWindowTest, TheApplicationWindowIsMovedBoundedAndHidden) {
  build(kSdiRecord);
  DVGUIMoveApplicWindow(40, 50);
  EXPECT_EQ(window()->pos(), QPoint(40, 50));
  DVGUISetMaxAppSize(500, 400);
  EXPECT_EQ(window()->maximumSize(), QSize(500, 400));
  DVGUIResizeApplicWindow(900, 900, 0);
  EXPECT_LE(window()->width(), 500);
  DVGUISetMinAppSize(450, 350);
  DVGUIResizeApplicWindow(100, 100, 0);
  pump();
  EXPECT_GE(window()->width(), 450);
  EXPECT_GE(window()->height(), 350);
  DVGUIHideApplicWindow();
  EXPECT_FALSE(window()->isVisible());
  EXPECT_TRUE(DVGUIDisplayWindow(1)) << "a screen shown shows the main window first";
  EXPECT_TRUE(window()->isVisible());
}

TEST_F(MainWindowTest, TheDesktopAndTheWindowsColourAreMeasured) {
  build(kSdiRecord);
  EXPECT_EQ(DVGUIDesktopDpi(1), window()->logicalDpiX());
  EXPECT_EQ(DVGUIDesktopDpi(0), window()->logicalDpiX());
  EXPECT_EQ(DVGUIDesktopDpi(2), window()->logicalDpiY());
  const QSizeF millimetres = QGuiApplication::primaryScreen()->physicalSize();
  EXPECT_EQ(DVGUIDesktopSizeMm(1), std::lround(millimetres.width()));
  EXPECT_EQ(DVGUIDesktopSizeMm(2), std::lround(millimetres.height()));
  QPalette palette = window()->palette();
  palette.setColor(QPalette::Window, QColor(0x12, 0xAB, 0x0F));
  window()->setPalette(palette);
  int red = 0, green = 0, blue = 0;
  EXPECT_STREQ(DVGUIGetApplicWindowBgColor(&red, &green, &blue), "#12AB0F");
  EXPECT_EQ((std::vector{red, green, blue}), (std::vector{0x12, 0xAB, 0x0F}));
}

// The application window's font becomes the application's default, which the test gives back.
TEST_F(MainWindowTest, TheApplicationWindowsFontIsTheApplicationsDefault) {
  build(kSdiRecord);
  const QFont before = QApplication::font();
  QFont font = before;
  font.setPointSize(before.pointSize() + 5);
  DVGUISetApplicWindowFont(&font);
  EXPECT_EQ(window()->font().pointSize(), font.pointSize());
  EXPECT_EQ(window()->screenFont().pointSize(), font.pointSize());
  EXPECT_EQ(QApplication::font().pointSize(), font.pointSize());
  QApplication::setFont(before);
  DVGUISetApplicWindowFont(nullptr);
  EXPECT_EQ(QApplication::font(), before);
}

// The window is made once, hidden, with the key table loaded.
TEST_F(MainWindowTest, TheApplicationWindowIsMadeOnceAndHidden) {
  const ScopedValue hook(setting_hooks.load_gui_keys, nullptr);
  dvGuiKeyMap.clear();
  const bool quits = QApplication::quitOnLastWindowClosed();
  const ScopeExit put_back([quits] { QApplication::setQuitOnLastWindowClosed(quits); });
  ASSERT_EQ(window(), nullptr);
  EXPECT_FALSE(DVGUIappWinCreate(nullptr));
  ASSERT_TRUE(DVGUIappWinCreate(&kSdiRecord));
  ASSERT_NE(window(), nullptr);
  EXPECT_FALSE(window()->isVisible());
  EXPECT_FALSE(dvGuiKeyMap.empty());
  EXPECT_NE(setting_hooks.load_gui_keys, nullptr);
  EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
  EXPECT_NE(window()->menuBar(), nullptr);
  DvGuiMainWindow* const made = window();
  EXPECT_FALSE(DVGUIappWinCreate(&kSdiRecord));
  EXPECT_EQ(window(), made);
}

// With the switch on, a text that holds both "<" and ">" is drawn as rich text, its tags unseen.
TEST_F(MainWindowTest, TheFixHtmlSwitchDrawsTaggedTextAsRichText) {
  build(kSdiRecord);
  DvGuiScreen* screen = window()->screen(1);
  const char* tagged = "<b>bold</b> and plain";
  const int as_text = screen->drawText(0, 0, tagged, nullptr, nullptr, nullptr);
  DVGUISetFixHtml(1);
  const int as_rich = screen->drawText(0, 20, tagged, nullptr, nullptr, nullptr);
  const int without_tags = screen->drawText(0, 40, "a < b", nullptr, nullptr, nullptr);
  DVGUISetFixHtml(0);
  EXPECT_LT(as_rich, as_text);
  EXPECT_EQ(without_tags, QFontMetrics(screen_links::application_font()).horizontalAdvance("a < b"));
  EXPECT_EQ(screen->drawText(0, 60, tagged, nullptr, nullptr, nullptr), as_text);
}

int no_call(int, DVvar*, int) { return 0; }

TEST_F(MainWindowTest, MenusAreRenamedAndItemsDisabledByTheirIds) {
  build(kSdiRecord);
  const int file = DVGUIAddMenu(-1, "&File", nullptr);
  const int open = DVGUIAddMenuItem(file, "&Open", no_call, nullptr, nullptr);
  EXPECT_TRUE(DVGUISetMenuCaption(file, "&Table"));
  EXPECT_EQ(window()->menuBar()->actions().first()->text(), "&Table");
  EXPECT_TRUE(DVGUISetMenuItemEnabled(file, open, 0));
  EXPECT_EQ(DVGUIMenuItemEnabled(file, open), 0);
  EXPECT_TRUE(DVGUISetMenuItemEnabled(file, open, 5));
  EXPECT_EQ(DVGUIMenuItemEnabled(file, open), 1);
  EXPECT_FALSE(DVGUISetMenuCaption(kUnknownId, "x"));
  EXPECT_FALSE(DVGUISetMenuItemEnabled(kUnknownId, open, 1));
}

// The menu bar takes the keyboard focus and gives it up; an accelerator key goes to whatever holds the focus.
TEST_F(MainWindowTest, TheMenuBarTakesTheFocusAndKeysGoWhereTheFocusIs) {
  build(kSdiRecord);
  DVGUIAddMenu(-1, "&File", nullptr);
  DVGUIMenuBarSetFocus();
  pump();
  EXPECT_TRUE(window()->isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), window()->menuBar());
  DVGUIMenuBarClearFocus();
  EXPECT_NE(QApplication::focusWidget(), window()->menuBar());

  struct KeyCounter : QObject {
    int presses = 0, releases = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      presses += e->type() == QEvent::KeyPress;
      releases += e->type() == QEvent::KeyRelease;
      return false;
    }
  } counter;
  if (QApplication::focusWidget()) QApplication::focusWidget()->clearFocus();
  EXPECT_FALSE(DVGUISendAccelKey(0, "Ctrl+S", 1)) << "nothing holds the focus";
  window()->screen(1)->setFocus();
  pump();
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  target->installEventFilter(&counter);
  EXPECT_TRUE(DVGUISendAccelKey(0, "Ctrl+S", 1));
  EXPECT_EQ(std::pair(counter.presses, counter.releases), std::pair(1, 1)) << "delivered at once";
  EXPECT_TRUE(DVGUISendAccelKey(0, "F5", 0));
  EXPECT_EQ(counter.presses, 1) << "posted";
  pump();
  EXPECT_EQ(std::pair(counter.presses, counter.releases), std::pair(2, 2));
  EXPECT_FALSE(DVGUISendAccelKey(0, "", 1));
  target->removeEventFilter(&counter);
}

// Running the menu bar gives it the keyboard focus and waits until the user leaves it, or chooses an item, whose
// action runs once the wait is over; the focus then goes back to the current screen.
int chosen_calls = 0;
int count_choice(int, DVvar*, int) { return ++chosen_calls, 0; }

TEST_F(MainWindowTest, RunningTheMenuBarWaitsUntilTheUserLeavesItOrChooses) {
  build(kSdiRecord);
  const int file = DVGUIAddMenu(-1, "&File", nullptr);
  const int open = DVGUIAddMenuItem(file, "&Open", count_choice, nullptr, nullptr);
  ASSERT_GE(open, 0);
  QMenuBar* bar = window()->menuBar();
  bool focused = false;
  QTimer::singleShot(50, bar, [&] {
    focused = QApplication::focusWidget() == bar;
    QTest::keyRelease(bar, Qt::Key_Escape);
  });
  DVGUIExecMenuBar();
  EXPECT_TRUE(focused) << "the menu bar held the focus while it ran";
  EXPECT_NE(QApplication::focusWidget(), bar);

  chosen_calls = 0;
  QTimer::singleShot(50, bar, [&] { bar->actions().first()->menu()->actions().first()->trigger(); });
  DVGUIExecMenuBar();
  pump();
  EXPECT_EQ(chosen_calls, 1);
}

// A widget moves and resizes inside its screen; a handle that names no widget moves nothing.
TEST_F(MainWindowTest, AWidgetIsMovedAndResizedInItsScreen) {
  build(kSdiRecord);
  const WidgetHandle label = DVGUICreateLabel(1, "Name", 10, 10, 60, 20, nullptr);
  ASSERT_NE(label, 0);
  EXPECT_TRUE(DVGUIMoveWidget(0, label, 100, 120));
  EXPECT_TRUE(DVGUIResizeWidget(0, label, 80, 30));
  CoordArea area{};
  ASSERT_TRUE(DVGUIGetWidgetCoordArea(0, label, &area));
  EXPECT_EQ((std::vector{area.x, area.y, area.width, area.height}), (std::vector{100, 120, 80, 30}));
  EXPECT_FALSE(DVGUIMoveWidget(0, 12345, 1, 1));
  EXPECT_FALSE(DVGUIResizeWidget(0, 12345, 1, 1));
  EXPECT_TRUE(DVGUIDeleteWidget(label));
}

// The entries of the Window menu, read as the menu opens.
QStringList window_menu_entries(DvGuiMainWindow* window) {
  QMetaObject::invokeMethod(window, "setupScreenMenu");
  QStringList texts;
  for (const QAction* action : window->screenMenu()->actions()) texts << action->text();
  return texts;
}

void choose(DvGuiMainWindow* window, const QString& text) {
  for (QAction* action : window->screenMenu()->actions()) {
    if (action->text() == text) return action->trigger();
  }
  ADD_FAILURE() << "no entry " << text.toStdString();
}

// Each entry of the Window menu hides its bar, and then says that it shows it.
TEST_F(MainWindowTest, TheWindowMenuHidesAndShowsEachBar) {
  build({.mdi = 1, .menuBar = 1, .toolBar = 1, .statusBar = 1});
  ASSERT_NE(window()->screenMenu(), nullptr);
  QWidget* const tool_bar = window()->findChild<QToolBar*>();
  ASSERT_NE(tool_bar, nullptr);
  const struct {
    QWidget* bar;
    const char* hide;
    const char* show;
  } kBars[] = {{window()->menuBar(), "Hide &menubar", "Show &menubar"},
               {tool_bar, "Hide &toolbar", "Show &toolbar"},
               {window()->statusBar(), "Hide &statusbar", "Show &statusbar"}};
  for (const auto& [bar, hide, show] : kBars) {
    ASSERT_TRUE(window_menu_entries(window()).contains(hide)) << hide;
    choose(window(), hide);
    EXPECT_FALSE(bar->isVisible()) << hide;
    ASSERT_TRUE(window_menu_entries(window()).contains(show)) << show;
    choose(window(), show);
    EXPECT_TRUE(bar->isVisible()) << show;
  }
}

TEST_F(MainWindowTest, ABarTheWindowWasBuiltWithoutStaysAsItIs) {
  build({.mdi = 1, .statusBar = 1});
  const bool menu_shown = window()->menuBar()->isVisible();
  QMetaObject::invokeMethod(window(), "showMenu");
  EXPECT_EQ(window()->menuBar()->isVisible(), menu_shown);
  QMetaObject::invokeMethod(window(), "showTool");
  QMetaObject::invokeMethod(window(), "showStatus");
  EXPECT_FALSE(window()->statusBar()->isVisible());
  QMetaObject::invokeMethod(window(), "showStatus");
  EXPECT_TRUE(window()->statusBar()->isVisible());
}

// A button of the main window's tool buttons tells the tool callback its id; without a callback a click does nothing.
int clicked_button = 0;
void note_button(int id) { clicked_button = id; }

TEST_F(MainWindowTest, AToolButtonTellsTheToolCallbackItsId) {
  for (const ToolCallback callback : {&note_button, static_cast<ToolCallback>(nullptr)}) {
    delete dvGuiMainWin.data();
    build({.menuBar = 1, .toolBar = 1, .statusBar = 1, .toolCallBack = callback});
    auto* buttons = window()->findChild<QButtonGroup*>();
    ASSERT_NE(buttons, nullptr);
    QToolButton button;
    buttons->addButton(&button, 7);
    clicked_button = 0;
    button.click();
    EXPECT_EQ(clicked_button, callback ? 7 : 0);
  }
}

// The context menu offers one entry, by whether the menu bar shows, and choosing it toggles the bar; closing the menu
// chooses nothing.
TEST_F(MainWindowTest, TheContextMenuTogglesTheMenuBar) {
  build({.mdi = 1, .menuBar = 1, .statusBar = 1});
  QString offered;
  QTimer answer;
  int key = 0;
  // The menu runs modally: a timer looks for it until it is up, reads its entry and answers with the key.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    answer.stop();
    offered = menu->actions().isEmpty() ? "" : menu->actions().first()->text();
    if (key == Qt::Key_Return) QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key(key));
  });
  const auto answer_with = [&](int with) {
    key = with;
    answer.start(20);
  };
  answer_with(Qt::Key_Return);
  EXPECT_EQ(window()->execWorkspaceContextMenu(), 0);
  EXPECT_EQ(offered, "Hide &menubar");
  EXPECT_FALSE(window()->menuBar()->isVisible());
  answer_with(Qt::Key_Escape);
  EXPECT_EQ(window()->execWorkspaceContextMenu(), -1);
  EXPECT_EQ(offered, "Show &menubar");
  EXPECT_FALSE(window()->menuBar()->isVisible());
  answer_with(Qt::Key_Return);
  EXPECT_EQ(window()->execWorkspaceContextMenu(), 0);
  EXPECT_TRUE(window()->menuBar()->isVisible());
}

// While the trap is on, the application's mouse position follows the moves over the window, counted from its
// corner; after it, the position stays and the children keep their tracking.
TEST_F(MainWindowTest, TheMouseTrapFollowsTheMouseOverTheWindow) {
  build(kSdiRecord);
  auto* child = new QLabel(window()->centralWidget());
  const auto move_to = [this](QPoint at) {
    QWidget* over = window()->centralWidget();
    const QPoint global = window()->mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, QPointF(over->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(over, &move);
  };
  EXPECT_EQ(DVGUIMouseTrapApp(0, 1), 0);
  EXPECT_TRUE(window()->hasMouseTracking());
  EXPECT_TRUE(child->hasMouseTracking());
  move_to(QPoint(10, 5));
  EXPECT_EQ(std::pair(DVGUImouseAppX(), DVGUImouseAppY()), std::pair(10, 5));
  EXPECT_EQ(DVGUIMouseTrapApp(0, -1), 1) << "only reads";
  EXPECT_EQ(DVGUIMouseTrapApp(0, 0), 1);
  EXPECT_FALSE(window()->hasMouseTracking());
  EXPECT_TRUE(child->hasMouseTracking());
  move_to(QPoint(40, 30));
  EXPECT_EQ(std::pair(DVGUImouseAppX(), DVGUImouseAppY()), std::pair(10, 5));
}

}  // namespace
}  // namespace dv
