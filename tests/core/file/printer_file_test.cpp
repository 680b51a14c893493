#include "core/file/printer_file.h"

#include <gmock/gmock.h>

#include "core/settings.h"
#include "core/startup/program.h"
#include "platform/system.h"
#include "support/child.h"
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
  ~PrinterFile() override { vgs_printer_close(); }

  static void print_to(std::string_view expression, std::string_view text, bool additive = false) {
    vgs_printer_to(expression, additive);
    EXPECT_TRUE(PRT_FIL.write(text));
  }

  test::TempFolder folder_;
  test::ErrorLog errors_;
  const ScopedValue<std::string> start_name_{run_info.start_name, run_info.start_name};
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

// Spooling, once on, stays on for the rest of the process: these tests run in a child.
TEST_F(PrinterFile, AnEmptyNameReturnsToTheSpoolFile) {
  const test::Outcome outcome = test::run_in_child([&] {
    declare_public("_oprinter") = call("_notedprinter");
    vgsSetSpoolOn();
    if (!PRT_FIL.write("a")) return 1;
    print_to("other", "");
    print_to("", "b");
    vgs_printer_close();
    if (read_file(format("MAINPROC.%05d", platform::process_id())) != "ab") return 2;
    return get(variable("_oprinter"), "inputuser").text() == folder_.path() + "/other.prn" ? 0 : 3;
  });
  EXPECT_EQ(outcome.exit_code, 0) << "1: no spool file, 2: not all in the spool file, 3: not told the other file";
}

TEST_F(PrinterFile, ADefaultFileThatStaysEmptyIsDeleted) {
  const test::Outcome outcome = test::run_in_child([&] {
    using Names = std::vector<std::string>;
    vgs_printer_close();
    vgs_printer_setDefault("ignored without spooling");
    vgsSetSpoolOn();
    if (file_names() != Names{format("MAINPROC.%05d", platform::process_id())}) return 1;  // this process's own
    vgs_printer_setDefault("chosen");
    if (file_names() != Names{"chosen"}) return 2;
    vgs_printer_close();
    return file_names().empty() ? 0 : 3;
  });
  EXPECT_EQ(outcome.exit_code, 0) << "1: no spool file, 2: not the chosen file, 3: an empty file was kept";
}

}  // namespace dv
