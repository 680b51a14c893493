#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/global_setting_ids.h"
#include "core/runtime.h"
#include "core/util/scope.h"
#include "gui/layer/flat/printer.h"
#include "support/files.h"

namespace dv {
namespace {

std::string text_of_pdf(const std::string& file) {
  const std::string command = "pdftotext -layout " + file + " - 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
  return text;
}

class PrinterPageTest : public testing::Test {
 protected:
  void TearDown() override { DVGUIprintData_end(); }
  test::TempFolder folder_;
};

TEST_F(PrinterPageTest, WithoutAPageEverythingIsNeutral) {
  EXPECT_EQ(Unit2Dpi(3, kAxisX, kMillimetres), -1);
  EXPECT_EQ(Unit2Dpi(0, kAxisX, kMillimetres), 0);
  EXPECT_EQ(Dpi2Unit(30, kAxisY, kDots), -1);
  EXPECT_EQ(DVGUIprintData_Text("nothing"), 0);
  EXPECT_EQ(DVGUIprintData_Col(kDots), 0);
  EXPECT_FALSE(DVGUIprintData_FF());
}

TEST_F(PrinterPageTest, ConvertsBetweenUnitsAndDots) {
  ASSERT_TRUE(DVGUIprintData_Start("units.pdf"));
  EXPECT_EQ(Unit2Dpi(0, kAxisX, kInches), 0);
  EXPECT_EQ(Unit2Dpi(7, kAxisX, 7), 0);
  EXPECT_EQ(Unit2Dpi(123, kAxisY, kDots), 123);
  const int inch = Unit2Dpi(1, kAxisX, kInches);
  EXPECT_NEAR(Unit2Dpi(25.4, kAxisX, kMillimetres), inch, 2);
  EXPECT_NEAR(Unit2Dpi(2.54, kAxisY, kCentimetres), Unit2Dpi(1, kAxisY, kInches), 2);
  EXPECT_NEAR(Dpi2Unit(inch, kAxisX, kMillimetres), 25.4, 0.1);
  EXPECT_GT(Unit2Dpi(2, kAxisX, kRowsCols), Unit2Dpi(1, kAxisX, kRowsCols));
  // A line spacing of minus the font's leaves no line height to divide by.
  QFont font("Courier", 10);
  DVGUIprintData_Font(&font);
  const int line = Unit2Dpi(1, kAxisY, kRowsCols);
  Var global = declare_public("_aGlobSetting");
  global = make_array(gset::kCount);
  const ScopeExit back([&global] { global = Value(); });
  for (int spacing = -line - 5; spacing <= -line + 5; ++spacing) {
    global[gset::gui_line_spacing] = spacing;
    const double rows = Dpi2Unit(500, kAxisY, kRowsCols);
    EXPECT_TRUE(std::isfinite(rows)) << spacing;
    if (Unit2Dpi(1, kAxisY, kRowsCols) == 0) {
      EXPECT_EQ(rows, 0) << spacing;
    }
  }
}

TEST_F(PrinterPageTest, TextLinesAndShapesGoIntoTheDocumentInTheirPlaces) {
  ASSERT_TRUE(DVGUIprintData_Start("page.pdf"));
  const int width = DVGUIprintData_Text("First words");
  EXPECT_GT(width, 0);
  EXPECT_GT(DVGUIprintData_Col(kDots), 0);
  DVGUIprintData_NewLine();
  EXPECT_EQ(DVGUIprintData_Col(kDots), 0);
  EXPECT_GT(DVGUIprintData_Row(kDots), 0);
  DVGUIprintData_DrawLine(kMillimetres, -1, -1, 10, 100, 2, "#ff0000", nullptr);
  EXPECT_NEAR(DVGUIprintData_Col(kMillimetres), 100, 1);
  DVGUIprintData_DrawRect(kMillimetres, 20, 0, 30, 50, 10, 1, nullptr, "#00ff00");
  DVGUIprintData_Setpos(kMillimetres, 60, 80);
  DVGUIprintData_Text("Far right");
  ASSERT_TRUE(DVGUIprintData_FF());
  EXPECT_EQ(DVGUIprintData_PageNumber(), 2);
  DVGUIprintData_Text("Second page");
  DVGUIprintData_end();
  const std::string text = text_of_pdf("page.pdf");
  ASSERT_NE(text.find("First words"), std::string::npos) << text;
  const size_t first = text.find("First words"), far = text.find("Far right"), second = text.find("Second page");
  ASSERT_NE(far, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, far);
  EXPECT_NE(text.find('\f'), std::string::npos);  // two pages
  // "Far right" stands well to the right of where its line begins.
  const size_t line_start = text.rfind('\n', far);
  EXPECT_GT(far - line_start, 5u);
}

TEST_F(PrinterPageTest, ImagesAreFittedIntoTheirBoxAndMoveThePositionPastThem) {
  QImage picture(100, 50, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save("picture.png"));
  EXPECT_EQ(DVGUIprintData_DrawImage(kImageFile, kDots, 0, 0, -1, -1, "picture.png", 0, 1, 0, "", 0, 0), 0);
  ASSERT_TRUE(DVGUIprintData_Start("images.pdf"));
  // A box only 300 dots high makes the picture 600 wide; the steps move past all of it.
  EXPECT_EQ(DVGUIprintData_DrawImage(kImageFile, kDots, 100, 200, 399, -1, "picture.png", 0, 1, 0, "", 3, 2), 1);
  EXPECT_EQ(DVGUIprintData_Col(kDots), 800);
  EXPECT_EQ(DVGUIprintData_Row(kDots), 400);
  // Unscaled and framed, a box narrower than the picture is all it takes; step 1 moves half of it.
  EXPECT_EQ(DVGUIprintData_DrawImage(kImageFile, kDots, 0, 0, -1, 49, "picture.png", 0, 0, 1, "PNG", 0, 1), 1);
  EXPECT_EQ(DVGUIprintData_Col(kDots), 25);
  EXPECT_EQ(DVGUIprintData_Row(kDots), 0);
  // Step 4 puts the next base line on the picture's bottom.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  picture.save(&buffer, "PNG");
  EXPECT_EQ(DVGUIprintData_DrawImage(kImageData, kDots, 100, 0, 1099, -1, bytes.constData(), bytes.size(), 1, 0,
                                     nullptr, 4, 0),
            1);
  const double row = DVGUIprintData_Row(kDots);
  EXPECT_LT(row, 1100);
  EXPECT_GT(row, 600);
  // Nothing to draw, or nothing that loads, draws nothing.
  EXPECT_EQ(DVGUIprintData_DrawImage(kImageFile, kDots, 0, 0, -1, -1, "", 0, 1, 0, "", 0, 0), 0);
  EXPECT_EQ(DVGUIprintData_Row(kDots), row);
  EXPECT_EQ(DVGUIprintData_DrawImage(kImageFile, kDots, 0, 0, -1, -1, "missing.png", 0, 1, 0, "", 0, 0), 0);
  EXPECT_EQ(DVGUIprintData_DrawImage(kImageData, kDots, 0, 0, -1, -1, "not a picture", 13, 1, 0, "", 0, 0), 0);
}

// Each drawing says what it was given and where it went in dots.
TEST_F(PrinterPageTest, DrawingsAreTracedUnderTheirDebugBit) {
  ASSERT_TRUE(DVGUIprintData_Start("traced.pdf"));
  const uint32_t before = DvDebugMask3;
  const ScopeExit back([before] { DvDebugMask3 = before; });
  DvDebugMask3 = 0x10;
  testing::internal::CaptureStderr();
  DVGUIprintData_Text("words");
  DVGUIprintData_DrawLine(kDots, 10, 20, 30, 40, 1, "#ff0000", nullptr);
  DVGUIprintData_DrawRect(kDots, 10, 20, 30, 40, 0, 1, nullptr, nullptr);
  DVGUIprintData_DrawEllipse(kDots, 10, 20, 30, 40, 1, nullptr, nullptr);
  DVGUIprintData_DrawArcPie(kDots, 10, 20, 30, 40, 0, 90, 1, nullptr, nullptr, 1);
  int corners[] = {10, 10, 50, 10, 30, 40};
  DVGUIprintData_DrawPolygon(kDots, 6, corners, 0, 1, nullptr, nullptr);
  const std::string traced = testing::internal::GetCapturedStderr();
  for (const char* line :
       {"DVGUIprintData_TextFontColor('words') y=0(net=0)=0pix x=0(net=0)=0pix colorFg= colorBg=",
        "DVGUIprintData_TextFontColor('words')end ret=",
        "DVGUIprintData_DrawLine(unit=5 yFrom=10.00, xFrom=20.00, yTo=30.00, xTo=40.00, width=1, colorFg=#ff0000 "
        "colorBg=) -> y1=10(net=10), x1=20(net=20), y2=30(net=30), x2=40(net=40)",
        "DVGUIprintData_DrawRect(unit=5 y1=10.00, x1=20.00, y2=30.00, x2=40.00, round=0 line=1) -> y1=10, x1=20, "
        "y2=30, x2=40 w=20 h=20",
        "DVGUIprintData_DrawEllipse(unit=5 y1=10.00, x1=20.00, y2=30.00, x2=40.00, line=1) -> y1=10, x1=20,",
        "DVGUIprintData_DrawArcPie(unit=5 y1=10.00, x1=20.00, y2=30.00, x2=40.00, arc=0.00,90.00 line=1) -> y1=10 "
        "x1=20",
        "DVGUIprintData_DrawPolygon(unit=5 xMin=0 yMin=0 xMax=50 yMax=40 line=1)"}) {
    EXPECT_NE(traced.find(line), std::string::npos) << line << "\n" << traced;
  }
}

}  // namespace
}  // namespace dv
