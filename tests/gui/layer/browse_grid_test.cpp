#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <algorithm>
#include <string>

#include "gui/layer/browse/grid.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/browse.h"
#include "gui/layer/widgets/handles.h"
#include "gui/support/main_window.h"

namespace dv {
namespace {

using test::kSdiRecord;

// Rows 1 to `rows` with a data cursor, as a table walks them: a skip stops at either end and says how far it went.
struct Rows {
  int rows = 0;
  int at = 1;
  int skips = 0;
  int changes = 0;
  int hit_bottom = 0;
  int calls = 0;  // of the changed and the cell callbacks
};

Rows& rows_of(void* self) { return *static_cast<Rows*>(self); }

int skip(void* self, int n) {
  Rows& r = rows_of(self);
  ++r.skips;
  const int to = std::clamp(r.at + n, 1, std::max(r.rows, 1));
  const int moved = to - r.at;
  r.at = to;
  return moved;
}
int go_top(void* self) { return rows_of(self).at = 1, rows_of(self).rows > 0; }
int go_bottom(void* self) { return rows_of(self).at = std::max(rows_of(self).rows, 1), rows_of(self).rows > 0; }
int changed(void* self) {
  Rows& r = rows_of(self);
  ++r.calls;
  return r.changes > 0 ? r.changes-- : 0;
}
void hit_bottom(void* self) { ++rows_of(self).hit_bottom; }

char* cell(void* self, int, QColor**, QColor**, QFont**, QColor**, QColor**, QColor**, QColor**) {
  static std::string text;
  ++rows_of(self).calls;
  text = std::to_string(rows_of(self).at);
  return text.data();
}

class GridTest : public test::MainWindowTest {
 protected:
  void SetUp() override { build(kSdiRecord); }

  WidgetHandle make_grid(int rows, int x = 10, int y = 10, int width = 200, int height = 200) {
    data_.rows = rows;
    return DVGUITBrowseConstruct(0, x, y, width, height, 1, 1, nullptr, nullptr, &data_, go_top, go_bottom, skip,
                                 changed, nullptr, hit_bottom);
  }

  DvGuiTBrowse* grid(WidgetHandle h) { return dynamic_cast<DvGuiTBrowse*>(widget_of(h)); }

  // Steps and lets the grid paint until it is stable.
  void settle(WidgetHandle h) {
    for (int i = 0; i < 20 && !(DVGUITBrowseStabilize(h), pump(10), DVGUITBrowseStable(h)); ++i) {
    }
  }

  DvGuiTBrowseCol* column(const char* header = "No") { return DVGUITBColumnConstruct(header, 60, &data_, cell); }

  Rows data_;
};

TEST_F(GridTest, PagesMoveTheDataByAPageWithAboutAPageOfSkips) {
  const WidgetHandle h = make_grid(10000);
  DvGuiTBrowseCol* number = column();
  ASSERT_TRUE(DVGUITBrowseAddColumn(h, number));
  settle(h);
  ASSERT_TRUE(DVGUITBrowseStable(h));
  const int page = DVGUITBrowseCacheSetMaxSize(h, 0);
  ASSERT_GT(page, 2);
  EXPECT_EQ(data_.at, 1);
  EXPECT_EQ(DVGUITBrowseCurrentRow(h), 1);
  data_.skips = 0;
  DVGUITBrowsePageDown(h);
  settle(h);
  EXPECT_EQ(data_.at, 1 + page);  // the current row keeps its place
  EXPECT_EQ(DVGUITBrowseCurrentRow(h), 1);
  EXPECT_LE(data_.skips, page + 3);
  DVGUITBrowseGoBottom(h);
  settle(h);
  EXPECT_EQ(data_.at, 10000);
  EXPECT_EQ(DVGUITBrowseCurrentRow(h), page);
  DVGUITBrowseDown(h);
  EXPECT_EQ(data_.hit_bottom, 1);
  DVGUITBrowseUp(h);
  settle(h);
  EXPECT_EQ(data_.at, 9999);
  DVGUITbrowseDestruct(h);
  EXPECT_EQ(number->TC_browse, nullptr);  // the column outlives its grid
  delete number;
}

TEST_F(GridTest, ColumnsLeavingAGridStayWithTheirCreators) {
  const WidgetHandle h = make_grid(50);
  DvGuiTBrowseCol* first = column("A");
  DvGuiTBrowseCol* second = column("B");
  DvGuiTBrowseCol* third = column("C");
  DVGUITBrowseAddColumn(h, first);
  DVGUITBrowseAddColumn(h, second);
  settle(h);
  EXPECT_FALSE(DVGUITBrowseSetColumn(h, 1, nullptr, nullptr));
  EXPECT_FALSE(DVGUITBrowseInsertColumn(h, 3, third));  // past the last: that is adding
  EXPECT_TRUE(DVGUITBrowseSetColumn(h, 1, third, "Third"));
  EXPECT_EQ(first->TC_browse, nullptr);
  EXPECT_EQ(grid(h)->horizontalHeader()->model()->headerData(0, Qt::Horizontal).toString(), "Third");
  EXPECT_TRUE(DVGUITBrowseRemoveColumn(h, 2));
  EXPECT_EQ(second->TC_browse, nullptr);
  EXPECT_EQ(DVGUITBrowseColumns(h), 1);
  delete first;
  delete second;
  delete third;  // still in the grid: it leaves first
  EXPECT_EQ(DVGUITBrowseColumns(h), 0);
  EXPECT_EQ(DVGUITBrowseCurrentColumn(h), 0);
  pump();
}

TEST_F(GridTest, ChangedDataKeepsTheGridUnstableUntilAStepRebuildsIt) {
  const WidgetHandle h = make_grid(100);
  DvGuiTBrowseCol* number = column();
  DVGUITBrowseAddColumn(h, number);
  settle(h);
  data_.changes = 1;
  EXPECT_FALSE(DVGUITBrowseStable(h));
  EXPECT_FALSE(DVGUITBrowseStable(h));  // the change is still to be consumed
  settle(h);
  EXPECT_TRUE(DVGUITBrowseStable(h));
  delete number;
}

TEST_F(GridTest, ACurrentRowThatVanishedGivesWayToTheNearestRow) {
  const WidgetHandle h = make_grid(100);
  DvGuiTBrowseCol* number = column();
  DVGUITBrowseAddColumn(h, number);
  settle(h);
  DVGUITBrowseGoBottom(h);
  settle(h);
  data_.rows = 90;  // the last ten rows went
  data_.at = 90;
  DVGUITBrowseRefreshDisplay(h);
  settle(h);
  EXPECT_GE(DVGUITBrowseCurrentRow(h), 1);
  EXPECT_EQ(data_.at, 90);
  delete number;
}

TEST_F(GridTest, AColumnWithoutADataCallbackCountsAsCached) {
  const WidgetHandle h = make_grid(20);
  DvGuiTBrowseCol* blank = DVGUITBColumnConstruct("Blank", 40, nullptr, nullptr);
  DVGUITBrowseAddColumn(h, blank);
  settle(h);
  EXPECT_TRUE(DVGUITBrowseStable(h));
  delete blank;
}

TEST_F(GridTest, NestedCallbacksLeaveTheEventHoldAsTheyFoundIt) {
  ASSERT_EQ(_BlockProcessEvents, 0);
  {
    const BlockedEvents outer;
    { const BlockedEvents inner; }
    EXPECT_EQ(_BlockProcessEvents, 1);
  }
  EXPECT_EQ(_BlockProcessEvents, 0);
}

TEST_F(GridTest, AClickMakesACellCurrentUnlessClicksAreOff) {
  const WidgetHandle h = make_grid(100);
  DvGuiTBrowseCol* number = column();
  DVGUITBrowseAddColumn(h, number);
  settle(h);
  DvGuiTBrowse* shown = grid(h);
  const QPoint third = shown->cellRect(2, 0).center();
  DVGUITBrowseEnableMouseClick(h, 0);
  QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(DVGUITBrowseCurrentRow(h), 1);
  DVGUITBrowseEnableMouseClick(h, 1);
  QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(DVGUITBrowseCurrentRow(h), 3);
  settle(h);
  EXPECT_EQ(data_.at, 3);  // the data follows the current row
  delete number;
}

TEST_F(GridTest, PaintingLeavesTheBrowsesCodeUntilItIsOver) {
  const WidgetHandle h = make_grid(100);
  DvGuiTBrowseCol* number = column();
  DVGUITBrowseAddColumn(h, number);
  settle(h);
  const int calls = data_.calls, skips = data_.skips;
  grid(h)->grab();
  EXPECT_EQ(data_.calls, calls);
  EXPECT_EQ(data_.skips, skips);
  pump();
  EXPECT_GT(data_.calls, calls);  // the check for changed data, once the paint is over
  delete number;
}

TEST_F(GridTest, FlatFunctionsKeepTheirConventions) {
  const WidgetHandle h = make_grid(5, 10, -4, 10, 200);
  CoordArea area{};
  ASSERT_TRUE(DVGUIGetWidgetCoordArea(0, h, &area));
  EXPECT_EQ(area.width, 30);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(DVGUITBrowseCacheSetMaxSize(h, 0), 0);
  EXPECT_EQ(DVGUITBrowseCacheSetMaxSize(h, 7), 7);
  EXPECT_EQ(DVGUITBrowseCacheSetMaxSize(h, 0), 7);
  EXPECT_EQ(DVGUITBrowseColSepEof(h, -1), 1);
  EXPECT_EQ(DVGUITBrowseColSepEof(h, 5), 1);
  EXPECT_EQ(DVGUITBrowseColSepEof(h, -1), 5);
  DVGUITBrowseEnableMouseClick(h, 0);
  EXPECT_EQ(DVGUITBrowseEnableMouseClick(h, 2), 0);
  EXPECT_EQ(DVGUITBrowseEnableMouseClick(h, -1), 1);
  EXPECT_EQ(DVGUITBrowseCurrentColumn(h), 0);
  EXPECT_EQ(DVGUITBrowseStabilize(12345), false);
  EXPECT_EQ(DVGUITBColumnWidth(nullptr, 5), 0);
  DvGuiTBrowse* shown = grid(h);
  const QPoint corner = shown->mapToGlobal(QPoint(shown->width(), shown->height()));
  EXPECT_EQ(DVGUITBrowseHitTest(h, corner.y(), corner.x()), kGridHitBottomRight);
  EXPECT_EQ(DVGUITBrowseHitTest(h, corner.y(), corner.x() + 1), kGridHitOutside);
}

// Each edge moves on its own: a new top or left keeps the opposite edge, a new bottom or right keeps the size's other
// side, and no side shrinks below the grid's least size. Without a new value each answers the edge.
TEST_F(GridTest, EachEdgeMovesOnItsOwnAndTheGridKeepsItsLeastSize) {
  const WidgetHandle h = make_grid(50, 10, 10, 200, 200);
  const int least_height = grid(h)->TB_nMinHeight, least_width = grid(h)->TB_nMinWidth;
  const auto area = [h] {
    CoordArea a{};
    DVGUIGetWidgetCoordArea(0, h, &a);
    return std::vector<int>{a.x, a.y, a.width, a.height};
  };
  EXPECT_EQ((std::vector<int>{DVGUITBrowseNLeft(h, -1), DVGUITBrowseNTop(h, -1), DVGUITBrowseNRight(h, -1),
                              DVGUITBrowseNBottom(h, -1)}),
            (std::vector<int>{10, 10, 210, 210}));
  const struct {
    int (*edge)(WidgetHandle, int);
    int to, answer;
    std::vector<int> after;  // x, y, width, height
  } kMoves[] = {
      {DVGUITBrowseNTop, 50, 50, {10, 50, 200, 160}},
      {DVGUITBrowseNTop, 200, 200, {10, 200, 200, least_height}},
      {DVGUITBrowseNBottom, 300, 300, {10, 200, 200, 100}},
      {DVGUITBrowseNBottom, 0, 200 + least_height, {10, 200, 200, least_height}},
      {DVGUITBrowseNLeft, 100, 100, {100, 200, 110, least_height}},
      {DVGUITBrowseNRight, 400, 400, {100, 200, 300, least_height}},
      {DVGUITBrowseNRight, 101, 100 + least_width, {100, 200, least_width, least_height}},
      {DVGUITBrowseNLeft, 0, 0, {0, 200, 100 + least_width, least_height}},
  };
  for (const auto& [edge, to, answer, after] : kMoves) {
    EXPECT_EQ(edge(h, to), answer) << to;
    EXPECT_EQ(area(), after) << to;
  }
  EXPECT_EQ(DVGUITBrowseNTop(12345, 5), 0);
  EXPECT_EQ(DVGUITBrowseNRight(12345, -1), 0);
}

// The moves by row and by column, and the current cell set by number, over ten columns that do not all fit.
TEST_F(GridTest, MovesAndTheCurrentCellReachTheRowsAndColumns) {
  const WidgetHandle h = make_grid(100);
  std::vector<DvGuiTBrowseCol*> columns;
  for (int i = 0; i < 10; ++i) DVGUITBrowseAddColumn(h, columns.emplace_back(column()));
  settle(h);
  ASSERT_GT(DVGUITBrowseRowCount(h), 2);
  const auto cell = [h] { return std::pair{DVGUITBrowseCurrentRow(h), DVGUITBrowseCurrentColumn(h)}; };
  const struct {
    bool (*move)(WidgetHandle, int);
    int argument;
    std::pair<int, int> current;
    int data_at;
  } kMoves[] = {
      {[](WidgetHandle g, int) { return DVGUITBrowseRight(g); }, 0, {1, 2}, 1},
      {[](WidgetHandle g, int) { return DVGUITBrowsePanEnd(g); }, 0, {1, 10}, 1},
      {[](WidgetHandle g, int) { return DVGUITBrowseLeft(g); }, 0, {1, 9}, 1},
      {[](WidgetHandle g, int) { return DVGUITBrowsePanHome(g); }, 0, {1, 1}, 1},
      {DVGUITBrowseSetCurrentColumn, 3, {1, 3}, 1},
      {DVGUITBrowseSetCurrentRow, 2, {2, 3}, 2},
      {[](WidgetHandle g, int) { return DVGUITBrowseDown(g); }, 0, {3, 3}, 3},
      {[](WidgetHandle g, int) { return DVGUITBrowseGoTop(g); }, 0, {1, 3}, 1},
  };
  for (const auto& [move, argument, current, data_at] : kMoves) {
    EXPECT_TRUE(move(h, argument));
    settle(h);
    EXPECT_EQ(cell(), current) << "row, column";
    EXPECT_EQ(data_.at, data_at);
  }
  DVGUITBrowsePanEnd(h);
  settle(h);
  EXPECT_EQ(DVGUITBrowseRightVisible(h), 10);
  EXPECT_GT(DVGUITBrowseLeftVisible(h), 1);
  DVGUITBrowsePanHome(h);
  settle(h);
  EXPECT_EQ(DVGUITBrowseLeftVisible(h), 1);
  EXPECT_LT(DVGUITBrowseRightVisible(h), 10);
  for (bool (*move)(WidgetHandle) : {DVGUITBrowseLeft, DVGUITBrowseRight, DVGUITBrowsePanHome, DVGUITBrowsePanEnd,
                                     DVGUITBrowseGoTop, DVGUITBrowsePageUp}) {
    EXPECT_FALSE(move(12345));
  }
  EXPECT_FALSE(DVGUITBrowseSetCurrentRow(12345, 1));
  EXPECT_EQ(DVGUITBrowseRowCount(12345), 0);
  DVGUITbrowseDestruct(h);
  for (DvGuiTBrowseCol* c : columns) delete c;
}

// What the grid shows and how it takes the mouse, set through its handle.
TEST_F(GridTest, ItsLookIsSetThroughItsHandle) {
  const WidgetHandle h = make_grid(20);
  DvGuiTBrowseCol* number = column();
  DVGUITBrowseAddColumn(h, number);
  settle(h);
  DvGuiTBrowse* shown = grid(h);
  EXPECT_TRUE(DVGUITBrowseShowGrid(h, 0));
  EXPECT_FALSE(shown->showGrid());
  DVGUITBrowseShowGrid(h, 3);
  EXPECT_TRUE(shown->showGrid());
  DVGUITBrowseSetScrollBars(h, 1, 0);
  EXPECT_EQ(shown->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(shown->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  DVGUITBrowseSetScrollBars(h, -1, 5);
  EXPECT_EQ(shown->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(shown->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(DVGUITBrowseHideShow(h, 0));
  EXPECT_FALSE(shown->isVisible());
  EXPECT_TRUE(DVGUITBrowseHideShow(h, 1));
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(DVGUITBrowseMouseOn(h, 0));
  EXPECT_FALSE(shown->TB_bMouseOn);
  EXPECT_TRUE(DVGUITBrowseSetTooltip(h, "Rows"));
  EXPECT_EQ(shown->toolTip(), "Rows");
  DVGUITBrowseSetTooltip(h, nullptr);
  EXPECT_TRUE(shown->toolTip().isEmpty());
  EXPECT_TRUE(DVGUITBrowseSetColAdjust(h, 7));
  EXPECT_EQ(shown->TB_nColAdjust, 7);
  EXPECT_EQ(DVGUITBrowseRowHeight(h, 31), 31);
  EXPECT_EQ(DVGUITBrowseRowHeight(h, 0), 31);
  for (bool (*set)(WidgetHandle, int) : {DVGUITBrowseShowGrid, DVGUITBrowseHideShow, DVGUITBrowseMouseOn}) {
    EXPECT_FALSE(set(12345, 1));
  }
  EXPECT_EQ(DVGUITBrowseRowHeight(12345, 31), 0);
  delete number;
}

// Where the columns show, a row fetched again, the grid's font and the object that its callbacks are given.
TEST_F(GridTest, ColumnsAreMeasuredAndRowsFetchedForTheObjectSetLast) {
  const WidgetHandle h = make_grid(100);
  std::vector<DvGuiTBrowseCol*> columns;
  for (int i = 0; i < 10; ++i) DVGUITBrowseAddColumn(h, columns.emplace_back(column()));
  settle(h);
  DvGuiTBrowse* shown = grid(h);
  CoordArea area{};
  ASSERT_TRUE(DVGUIGetWidgetCoordArea(0, h, &area));
  const int first_x = DVGUITBrowseColVisibleCoord(h, 0);
  EXPECT_EQ(first_x, area.x + shown->frameWidth());
  EXPECT_EQ(DVGUITBrowseColVisibleCoord(h, 1), first_x + 60);
  EXPECT_EQ(DVGUITBrowseColVisibleWidth(h, 0), 60);
  EXPECT_LE(DVGUITBrowseColVisibleWidth(h, 9), 0) << "out of sight";
  DVGUITBrowsePanEnd(h);
  settle(h);
  EXPECT_EQ(DVGUITBrowseColVisibleWidth(h, -1), 60) << "the current column, the last";
  EXPECT_LE(DVGUITBrowseColVisibleWidth(h, 0), 0);
  DVGUITBrowsePanHome(h);
  settle(h);

  const int calls = data_.calls;
  EXPECT_TRUE(DVGUITBrowseRefreshCurrentRow(h));
  EXPECT_GT(data_.calls, calls) << "the current row's cells are fetched again";
  Rows other{.rows = 100, .at = 40};
  EXPECT_TRUE(DVGUITBrowseSetSelf(h, &other));
  const int at = data_.at;
  EXPECT_TRUE(DVGUITBrowseGoTop(h));
  settle(h);
  EXPECT_EQ(other.at, 1) << "the grid's callbacks now go to the other object";
  EXPECT_EQ(data_.at, at);
  EXPECT_FALSE(shown->TB_bHilite);
  DVGUITBrowseHilite(h);
  EXPECT_TRUE(shown->TB_bHilite);

  QFont larger = shown->font();
  larger.setPointSize(larger.pointSize() + 6);
  EXPECT_TRUE(DVGUITBrowseSetDefFont(h, &larger));
  EXPECT_EQ(shown->font(), larger);
  EXPECT_TRUE(DVGUITBrowseSetDefFont(h, nullptr));
  EXPECT_EQ(shown->font(), larger);

  EXPECT_FALSE(DVGUITBrowseRefreshCurrentRow(12345));
  EXPECT_FALSE(DVGUITBrowseSetSelf(12345, &other));
  EXPECT_FALSE(DVGUITBrowseSetDefFont(12345, &larger));
  EXPECT_EQ(DVGUITBrowseColVisibleCoord(12345, 0), 0);
  EXPECT_EQ(DVGUITBrowseColVisibleWidth(12345, 0), 0);
  DVGUITbrowseDestruct(h);
  for (DvGuiTBrowseCol* c : columns) delete c;
}

}  // namespace
}  // namespace dv
