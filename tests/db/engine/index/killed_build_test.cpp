// What a kill at any moment of building an index leaves under its name: the old index whole, the new one whole, or one
// that opens and asks for a rebuild at its first use, which the program can make. Never a file that does not open, and
// nothing beside it once it has been opened again.
#include <gmock/gmock.h>

#include "db/engine/index/support/index_test.h"
#include "db/engine/index/tree_build.h"
#include "platform/fault_injection.h"
#include "platform/filesystem.h"
#include "support/child.h"

namespace dv::test {
namespace {

using platform::FaultEffect;
using platform::FaultInjection;

constexpr int kRecords = 2000;
// So that a build makes many writes of pages, between each of which it may be killed.
constexpr size_t kPagesPerWrite = 16;

// What a command does in its own process: the table is open, as is its index unless the command builds another.
struct Command {
  const char* name;
  std::function<bool()> run;
  std::vector<std::string> files = {"t.dbf", "u.dbf", "x.idx"};  // what is in the folder when it is done
};

class KilledBuild : public IndexTest {
 protected:
  void SetUp() override {
    create_table(0);
    for (int i = 0; i < kRecords; ++i) {
      call("dbappend");
      call("fieldput", 1, format("%07d", i * 7919 % 100003));
      if (i % 3 == 0) call("dbdelete");
    }
    ASSERT_TRUE(build(kOld));
    call("dbcloseall");
    table_ = read_file("t.dbf");
    index_ = read_file("x.idx");
  }

  void restore() {
    for (const std::string& name : file_names()) (void)platform::remove_file(name);
    write_file("t.dbf", table_);
    write_file("x.idx", index_);
    write_file("u.dbf", table_);
  }

  static bool open_with_index(bool shared) { return use(shared) && call("ordlistadd", "x").is_true(); }

  struct Kills {
    int moments = 0;
    int asked = 0;  // for a rebuild
  };

  // Kills the command at each of its changes to the disk in turn, and checks what each kill leaves.
  Kills kill_at_every_moment(const Command& command, const std::string& index) {
    Kills kills;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(format("%s killed at change %d", command.name, nth));
      restore();
      const Outcome outcome = run_in_child([&] {
        const FaultInjection fault({.nth = nth, .effect = FaultEffect::kill});
        return command.run() ? 0 : 1;
      });
      const bool killed = outcome.signal != 0;
      EXPECT_EQ(outcome.exit_code, killed ? 128 + SIGKILL : 0);
      // What the command leaves when it is not killed is the new index, whole.
      const bool asked = expect_whole_or_asking(index);
      EXPECT_TRUE(killed || !asked);
      std::vector<std::string> files = command.files;
      if (killed && !file_exists(index + ".idx")) std::erase(files, index + ".idx");
      EXPECT_EQ(file_names(), files);
      if (!killed) return kills;
      ++kills.moments;
      kills.asked += asked;
    }
  }

  // The next run of the program opens the table and the index, and rebuilds the index when INDEXCHECK() asks for it.
  // Whether it asked.
  bool expect_whole_or_asking(const std::string& index) {
    EXPECT_TRUE(use(false));
    if (index != "x" && !file_exists(index + ".idx")) return call("dbcloseall"), false;
    EXPECT_EQ(run("ORDLISTADD('" + index + "')"), ".T.");
    EXPECT_TRUE(errors.entries.empty()) << errors.last().description;
    errors.take();
    const bool asks = run("INDEXCHECK()") == "2";
    if (asks) {
      run("DBGOTOP()");
      EXPECT_THAT(errors.last().description, testing::HasSubstr("REINDEX"));
      EXPECT_EQ(errors.take(), std::vector{331});
      EXPECT_EQ(run("DBREINDEX()"), ".T.");
    }
    verify({index, call("indexkey").string()});
    call("dbcloseall");
    return asks;
  }

  inline static const Order kOld{"x", kLongKey};
  std::string table_, index_;
  const ScopedValue<size_t> few_pages_{pages_per_write, kPagesPerWrite};
};

constexpr const char* kNewKey = "PADR(name, 190)";

// The new index is made beside the old one and takes its name, so the old one stays whole until then.
TEST_F(KilledBuild, IndexOnOverAnIndexLeavesTheOldOrTheNew) {
  const Kills kills = kill_at_every_moment({"INDEX ON", [] { return use(false) && build({"x", kNewKey}); }}, "x");
  EXPECT_GE(kills.moments, 30);
  EXPECT_EQ(kills.asked, 0);
}

TEST_F(KilledBuild, ReindexLeavesTheOldOrTheNew) {
  const Kills kills =
      kill_at_every_moment({"REINDEX", [] { return open_with_index(false) && run("DBREINDEX()") == ".T."; }}, "x");
  EXPECT_GE(kills.moments, 30);
  EXPECT_EQ(kills.asked, 0);
}

// Once the table has its new records, the old index asks for a rebuild until the new one has taken its name.
TEST_F(KilledBuild, PackLeavesAnIndexThatAgreesOrAsks) {
  const Kills kills =
      kill_at_every_moment({"PACK", [] { return open_with_index(false) && send(driver(), "pack").is_true(); }}, "x");
  EXPECT_GE(kills.moments, 30);
  EXPECT_GT(kills.asked, 0);
  EXPECT_LT(kills.asked, kills.moments);
}

TEST_F(KilledBuild, IndexOnToANewFileLeavesNoneOrAWholeOne) {
  const Kills kills = kill_at_every_moment({"INDEX ON to a new file",
                                            [] {
                                              return use(false) && build({"y", kNewKey});
                                            },
                                            {"t.dbf", "u.dbf", "x.idx", "y.idx"}},
                                           "y");
  EXPECT_GE(kills.moments, 2);
  EXPECT_EQ(kills.asked, 0);
}

// Others who use the index would go on with the old file after a rename, so the build goes over it, marked.
TEST_F(KilledBuild, IndexOnOverTheIndexOfASharedTableLeavesTheOldTheNewOrOneThatAsks) {
  const Kills kills = kill_at_every_moment({"shared INDEX ON",
                                            [] {
                                              return use(true) && run("FLOCK()") == ".T." && build({"x", kNewKey});
                                            }},
                                           "x");
  EXPECT_GE(kills.moments, 30);
  EXPECT_GT(kills.asked, 0);
}

TEST_F(KilledBuild, ReindexOfAnIndexOpenInAnotherAreaLeavesTheOldTheNewOrOneThatAsks) {
  const Kills kills = kill_at_every_moment(
      {"REINDEX of an index open twice",
       [] {
         const bool opened = open_with_index(false) && call("dbusearea", true, Value(), "u").is_true() &&
                             call("ordlistadd", "x").is_true();
         return opened && call("dbselectarea", 1).is_true() && run("DBREINDEX()") == ".T.";
       }},
      "x");
  EXPECT_GE(kills.moments, 30);
  EXPECT_GT(kills.asked, 0);
}

}  // namespace
}  // namespace dv::test
