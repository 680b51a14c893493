#include <gmock/gmock.h>

#include "platform/system.h"
#include "support/fake_lp.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Job = FakeLp::Job;

std::string repeated(const std::string& text, int times) { return call("replicate", text, times).string(); }

class Printing : public testing::Test {
 protected:
  Printing() {
    write_file("report.prn", "text");
    put(printer_, "inputfilename", "report.prn");
  }

  TempFolder folder_;
  const Held printer_{call("_printernew")};  // each test its own, with no copies or driver left from another
};

TEST_F(Printing, PagesBreakAtEveryFormFeedAndWhenTheyAreFull) {
  const struct {
    std::string file;
    int left, top;
    std::string job;
  } kCases[] = {
      {"\r\none\f\rtwo\r_\r\nlast", 2, 1, "\r\n\r\n  one\r\n\f\r\n  two\r  _\r\n  last\r\n"},
      {"", 0, 0, "\f"},
      {"a\fb\f\fc\n\f\nd", 0, 0, "a\r\n\fb\r\n\f\fc\r\n\fd\r\n"},
      {repeated("x\n", 65), 0, 2, "\r\n\r\n" + repeated("x\r\n", 64) + "\f\r\n\r\nx\r\n"},
      {repeated("x\n", 66) + "\fy", 0, 0, repeated("x\r\n", 66) + "\fy\r\n"},
  };
  const FakeLp lp;
  for (const auto& each : kCases) {
    write_file("report.prn", each.file);
    EXPECT_TRUE(call("winspool", "report.prn", "laser", 1, each.left, each.top).is_true());
    EXPECT_EQ(lp.jobs().back(), (Job{"[-d][laser][-t][Output from unit_tests]", each.job}));
  }
}

TEST_F(Printing, EachCopyIsAJob) {
  const FakeLp lp;
  put(printer_, "driver", "laser; rm x");
  put(printer_, "numcopies", 3);
  put(printer_, "marginleft", 1);
  EXPECT_TRUE(send(printer_, "exec", 0).is_true());
  const auto copy = [](int n) {
    return Job{format("[-d][laser; rm x][-t][Copy# %d from unit_tests]", n), " text\r\n"};
  };
  EXPECT_THAT(lp.jobs(), ElementsAre(copy(1), copy(2), copy(3)));
}

TEST_F(Printing, WithoutAPrinterNameTheFileIsCopiedToADevice) {
  const FakeLp lp;
  for (const Value destination : {Value(), Value(3), Value("copy.txt")}) {
    EXPECT_TRUE(send(printer_, "exec", 0, destination).is_true());
  }
  EXPECT_THAT(lp.jobs(), ElementsAre(Job{"[-o][raw]", "text"}));
  EXPECT_EQ(read_file("copy.txt"), "text");
}

TEST_F(Printing, AFailureIsReportedAndEndsTheCopies) {
  const FakeLp lp(1);
  ErrorLog errors;
  report_threshold = RP_DEVELOP;
  const auto complaint_of = [&](Value result) { return result.is_true() ? "" : errors.last().description; };
  put(printer_, "numcopies", 2);
  EXPECT_FALSE(send(printer_, "exec", 0).is_true());
  put(printer_, "driver", "laser");
  EXPECT_THAT(complaint_of(send(printer_, "exec", 0)), HasSubstr("cannot StartDoc() in WinSpool"));
  EXPECT_EQ(lp.jobs().size(), 2u);
  EXPECT_THAT(complaint_of(call("winspool", "/proc/self/mem", "laser")),
              HasSubstr("Cannot open file '/proc/self/mem'"));
  EXPECT_EQ(lp.jobs().size(), 2u);

  platform::set_env("PATH", folder_.path());
  EXPECT_THAT(complaint_of(send(printer_, "exec", 0)), HasSubstr("cannot CreateDC() for WinSpool"));
  EXPECT_THAT(complaint_of(call("winspool", "absent", "laser")), HasSubstr("Cannot open file 'absent'"));
  write_file("report.prn", "");
  EXPECT_THAT(complaint_of(send(printer_, "exec", 0)), HasSubstr("Nothing to print"));
}

}  // namespace
}  // namespace dv::test
