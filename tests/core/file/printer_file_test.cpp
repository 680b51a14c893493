#include "core/file/printer_file.h"

#include <gmock/gmock.h>

#include "core/settings.h"
#include "core/startup/program.h"
#include "platform/system.h"
#include "support/fake_lp.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::file_names;
using test::read_file;
using testing::ElementsAre;

constexpr Ivar kInputUser{"inputuser"};

class PrinterFile : public testing::Test {
 protected:
  PrinterFile() { run_info.start_name = "MAINPROCED"; }

  static void print_to(std::string_view expression, std::string_view text, bool additive = false) {
    vgs_printer_to(expression, additive);
    EXPECT_TRUE(PRT_FIL.write(text));
  }

  const std::string spool_ = format("MAINPROC.%05d", platform::process_id());
  test::TempFolder folder_;
  test::ErrorLog errors_;
};

}  // namespace

DV_CLASS(_NotedPrinter, _notedprinter) { c.exported(kInputUser); }

TEST_F(PrinterFile, ReplacesOrAppends) {
  print_to("report", "lost");
  EXPECT_EQ(vgs_flagto.printfile, folder_.path() + "/report.prn");
  print_to(">report", "a", true);
  print_to(">> report.prn", "b");
  print_to("report", "c", true);
  vgs_printer_to("", false);
  EXPECT_FALSE(PRT_FIL.is_open());
  EXPECT_EQ(read_file("report.prn"), "abc");
}

TEST_F(PrinterFile, PipesAndDevicesNeverBecomeFiles) {
  const test::FakeLp lp;
  print_to("|cat > piped", "a");
  EXPECT_EQ(vgs_flagto.printfile, "|cat > piped");
  print_to("LPT1:", "b");
  print_to("lpt1", "c");
  vgs_printer_close();
  EXPECT_EQ(read_file("piped"), "a");
  EXPECT_THAT(lp.jobs(), ElementsAre(test::FakeLp::Job{"[-o][raw]", "b"}));
  EXPECT_THAT(file_names(), ElementsAre("lp.d", "lpt1.prn", "piped"));
  EXPECT_TRUE(errors_.entries.empty());
}

TEST_F(PrinterFile, FailuresAreReportedAndSwitchPrintingOff) {
  flags.print = true;
  vgs_printer_to("missing/report", false);
  EXPECT_EQ(errors_.last().number, Err::file_open);
  EXPECT_FALSE(flags.print);

  const test::FakeLp failing(1);
  print_to("PRN", "lost");
  vgs_printer_close();
  EXPECT_EQ(errors_.last().number, Err::file_write);
}

TEST_F(PrinterFile, AnEmptyNameReturnsToTheSpoolFile) {
  declare_public("_oprinter") = call("_notedprinter");
  vgsSetSpoolOn();
  ASSERT_TRUE(PRT_FIL.write("a"));
  print_to("other", "");
  print_to("", "b");
  vgs_printer_close();
  EXPECT_EQ(read_file(spool_), "ab");
  EXPECT_EQ(get(variable("_oprinter"), "inputuser").text(), folder_.path() + "/other.prn");
}

TEST_F(PrinterFile, ADefaultFileThatStaysEmptyIsDeleted) {
  vgs_printer_setDefault("ignored without spooling");
  vgsSetSpoolOn();
  EXPECT_THAT(file_names(), ElementsAre(spool_));
  vgs_printer_setDefault("chosen");
  EXPECT_THAT(file_names(), ElementsAre("chosen"));
  vgs_printer_close();
  EXPECT_THAT(file_names(), ElementsAre());
}

}  // namespace dv
