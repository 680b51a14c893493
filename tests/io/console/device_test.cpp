#include "io/console/device.h"

#include <gtest/gtest.h>

#include "io/console/channels.h"
#include "support/child.h"
#include "support/files.h"
#include "support/restore.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

class PrinterDevice : public testing::Test {
 protected:
  static void say(double row, double column, Value value) {
    call("devpos", row, column);
    call("devout", value);
  }

  TempFolder folder_;
  const ScopedSet print_file_{Set::printfile, "out.prn"};
  const ScopedSet device_{Set::device, "PRINTER"};
  const ScopedValue<int> head_row_{_prt_row, 0}, head_column_{_prt_col, 0};
};

TEST_F(PrinterDevice, ATwoPageReportWithAMargin) {
  call("set", Set::margin, 4);
  say(0, 3, "Title");
  say(0, 1, true);
  say(1.6, 2.4, Value());
  say(2, 20, array_of(1));
  say(-1, 0, "Two");
  EXPECT_EQ(read_file("out.prn"), "       Title\r     T\r\n\r\n      NIL" + std::string(15, ' ') + "\f\r    Two");
  EXPECT_EQ(std::pair(_prt_row, _prt_col), std::pair(0, 7));
}

TEST_F(PrinterDevice, WithoutACarriageReturnTheHeadBacksUp) {
  settings.printer_controls[static_cast<size_t>(PrinterControl::carriage_return)] = "";
  say(0, 2, "abc");
  say(0, 3, "_");
  EXPECT_EQ(read_file("out.prn"), "  abc\b\b_");
}

TEST_F(PrinterDevice, AHeadInsideTheMarginWritesAWholeMargin) {
  settings.printer_controls[static_cast<size_t>(PrinterControl::margin_blank)] = "m";
  settings.printer_controls[static_cast<size_t>(PrinterControl::blank)] = "b";
  say(0, 2, "");
  call("set", Set::margin, 3);
  say(0, 4, "x");
  EXPECT_EQ(read_file("out.prn"), "bbmmmbbx");
  EXPECT_EQ(_prt_col, 8);
}

TEST_F(PrinterDevice, DispoutGoesToTheScreenAllTheSame) {
  const Outcome outcome = run_in_child([] {
    call("dispout", "seen", "R/W");
    call("dispout508", false);
    call("devout", "printed");
    return 0;
  });
  EXPECT_EQ(outcome.out, "seenF");
  EXPECT_EQ(read_file("out.prn"), "printed");
}

}  // namespace
}  // namespace dv::test
