#include <gmock/gmock.h>

#include "core/error/report.h"
#include "core/file/printer_file.h"
#include "core/settings.h"
#include "support/files.h"
#include "support/runtime.h"
#include "terminal/support/script_session.h"

namespace dv::test {
namespace {

using testing::HasSubstr;

TEST(ErrorReport, TheMessageNamesKindPlaceAndSubsystem) {
  const Frame frame("orders", "book", 27, {});
  const auto message = [](Err number, ErrorKind kind, int subcode, const char* file) {
    const Value error = call("errornew");
    put(error, "gencode", number);
    put(error, "severity", kind);
    put(error, "subcode", subcode);
    put(error, "filename", file);
    put(error, "description", "Why");
    put(error, "subsystem", "DBF");
    return error_message(error);
  };
  EXPECT_EQ(message(Err::record_out_of_range, ErrorKind::internal, 45, ""),
            "Internal error   1 in BOOK(27);Why;DBF (45)");
  EXPECT_EQ(message(Err::file_open, ErrorKind::io, -9999, "a.dbf"), "I/O error 101 in a.dbf;Why;DBF");
  EXPECT_EQ(message(Err::developer_warning, ErrorKind::run_time, 0, ""), "Developer WARNING in BOOK(27);Why");
  EXPECT_EQ(error_message({}), "UNKNOWN ERROR");
}

TEST(ErrorReport, PrintingListsTheCallersAndPutsTheSwitchesBack) {
  const TempFolder folder;
  const Frame outer("shop", "main", 3, {});
  const Frame inner("orders", "book", 27, {});
  vgs_printer_to("report.prn", false);
  const ScopeExit close([] { vgs_printer_close(); });
  print_error_report("One;Two", 0);
  EXPECT_EQ(read_file("report.prn"),
            "\r\n\r\n---Error Callstack and Print screen---\r\nOne\r\nTwo\r\n\r\nshop          3:MAIN()      \r\n");
  EXPECT_TRUE(flags.console && !flags.print);
}

TEST(ErrorReport, ATerminalsScreenIsPrintedAndLogged) {
  ScriptSession script({{"io:yxdisplay(2, 3, 'evidence')"},
                        {"{SET(24, 'screen.prn'), SET(23, .T.), SET(17, .F.)}"},
                        {"ERR_PRINT()", "NIL"}},
                       {.environment = {"DVERRORLOG=errors.log"}});
  EXPECT_TRUE(script.finish());
  const std::string row = "   evidence" + std::string(69, ' ') + "\r\n";
  EXPECT_THAT(script.file("screen.prn"), HasSubstr("\r\n 2: " + row + " 3: "));
  EXPECT_THAT(script.file("errors.log"), HasSubstr("\r\n" + row));
}

}  // namespace
}  // namespace dv::test
