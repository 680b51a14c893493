// GUI printing with an output file named: what the program prints becomes a PDF with the text in its place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gui/support/display_session.h"
#include "support/files.h"

namespace dv {
namespace {

// More lines than a page holds.
const std::vector<std::string> kLongPrinting = {
    "@(_oPrinter:outputfile := 'long.pdf', SET(99, .T.), SET(17, .F.), "
    "AEVAL(ARRAY(300), {|x, i| QOUT('Line ' + LTRIM(STR(i)))}), SET(17, .T.), SET(99, .F.), FILE('long.pdf'))",
};

const std::vector<std::string> kPrinting = {
    "@(_oPrinter:outputfile := 'out.pdf', SET(99, .T.), SET(17, .F.), QOUT('Hello printed page'), "
    "QQOUT(' and more'), QOUT('Second line'), SET(17, .T.), SET(99, .F.), FILE('out.pdf'))",
};

std::vector<std::string> lines_of_pdf(const std::string& file) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext -layout " + file + " - 2>/dev/null").c_str(), "r"),
                                             pclose);
  std::vector<std::string> lines;
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) {
    std::string line(buffer);
    std::erase(line, '\f');
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(PrinterOnDisplay, PrintedOutputBecomesAPdfWithTheTextInItsPlace) {
  const test::VirtualDisplay display;
  DV_NEED_DISPLAY(display);
  test::ScriptOnDisplay script(kPrinting);
  ASSERT_TRUE(script.window_shown());
  ASSERT_EQ(script.results(), std::vector<std::string>{".T."});
  const std::vector<std::string> lines = lines_of_pdf("out.pdf");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Hello printed page and more");  // QQOUT goes on where QOUT left off
  EXPECT_EQ(lines[1], "Second line");
  script.finish();
}

TEST(PrinterOnDisplay, ALongPrintGoesOnToNewPages) {
  const test::VirtualDisplay display;
  DV_NEED_DISPLAY(display);
  test::ScriptOnDisplay script(kLongPrinting);
  ASSERT_TRUE(script.window_shown());
  ASSERT_EQ(script.results(), std::vector<std::string>{".T."});
  const std::vector<std::string> lines = lines_of_pdf("long.pdf");
  ASSERT_EQ(lines.size(), 300u);
  EXPECT_EQ(lines.front(), "Line 1");
  EXPECT_EQ(lines.back(), "Line 300");
  std::unique_ptr<FILE, int (*)(FILE*)> info(popen("pdfinfo long.pdf 2>/dev/null | grep Pages", "r"), pclose);
  char buffer[256] = {};
  ASSERT_TRUE(info && fgets(buffer, sizeof buffer, info.get()));
  const int pages = std::atoi(std::string(buffer).substr(6).c_str());
  EXPECT_GT(pages, 1) << buffer;
  EXPECT_LT(pages, 30) << buffer;  // full pages: more than ten lines each
  script.finish();
}

}  // namespace
}  // namespace dv
