#include <sys/wait.h>
#include <unistd.h>

#include "core/util/scope.h"
#include "db/engine/lock/primitives.h"
#include "db/engine/pack/record_copy.h"
#include "db/engine/pack/swap_note.h"
#include "db/engine/support/table_test.h"
#include "db/engine/table/addressing.h"
#include "platform/filesystem.h"
#include "platform/system.h"

namespace dv::test {
namespace {

using platform::FaultEffect;
using platform::FaultInjection;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Shape {
  const char* structure;
  const char* records;
  const char* message;
  const char* before;
  const char* after;
  std::vector<std::string> files;
};

const Shape kPlain{
    R"({{"c","C",1,0}})", R"({{"a"}, {"b"}, {"c"}})", "pack", R"({"a"}*{"b"}{"c"})", R"({"b"}{"c"})", {"t.dbf"}};
const Shape kMemos{R"({{"m","M",10,0}, {"v","V",10,0}})",
                   R"({{"m1", "v1"}, {"m2", "v2"}, {"", "v3"}})",
                   "pack",
                   R"({"m1", "v1"}*{"m2", "v2"}{"", "v3"})",
                   R"({"m2", "v2"}{"", "v3"})",
                   {"t.dbf", "t.dbt", "t.dbv"}};
const Shape kZap{kMemos.structure, kMemos.records, "zap", kMemos.before, "", kMemos.files};
constexpr const char* kSwapped[] = {".dbf", ".dbt", ".dbv"};  // the files of kMemos in the order that a swap takes

class Pack : public TableTest {
 protected:
  // A closed table whose first record is deleted, alone in the folder.
  static void prepare(const Shape& shape) {
    for (const std::string& name : file_names()) (void)platform::remove_file(name);
    create("t", shape.structure);
    fill(shape.records);
    ask("gotop");
    ask("delete");
    close();
  }

  // A PACK of the open table that cannot put the folder on the disk after its renames, and so keeps its note.
  static void pack_keeping_the_note();

  // The table if it is under its name; else whatever complete set lies in the folder.
  std::string surviving_rows(const Shape& shape) {
    if (file_exists("t.dbf")) return rows_of("t");
    for (const std::string& name : file_names()) {
      const std::string shown = name.ends_with(".dbf") ? rows_of(name) : "";
      if (name.ends_with(".dbf") && errors.take().empty() && (shown == shape.before || shown == shape.after)) {
        return shown;
      }
    }
    return "no complete set";
  }
};

TEST_F(Pack, AnyOneFailureLeavesOldOrNewAndTheAnswerSaysWhich) {
  for (const Shape& shape : {kPlain, kMemos, kZap}) {
    for (const FaultEffect effect : {FaultEffect::fail, FaultEffect::tear}) {
      for (int nth = 1, struck = true; struck; ++nth) {
        SCOPED_TRACE(format("%s of %s, operation %d", shape.message, shape.structure, nth));
        prepare(shape);
        ASSERT_TRUE(use("t"));
        std::optional<FaultInjection> fault(std::in_place, platform::FaultPlan{.nth = nth, .effect = effect});
        const bool done = ask(std::string(shape.message)) == ".T.";
        struck = fault->struck();
        fault.reset();

        EXPECT_EQ(errors.take().size(), done ? 0U : 1U);
        EXPECT_EQ(rows(), done ? shape.after : shape.before);
        close();
        EXPECT_EQ(rows_of("t"), done ? shape.after : shape.before);
        EXPECT_TRUE(done || struck);
        if (!done || !struck) {
          EXPECT_EQ(file_names(), shape.files);
        }
      }
    }
  }
}

TEST_F(Pack, WhenEvenTheWayBackFailsACompleteSetRemains) {
  for (int nth = 1, struck = true; struck; ++nth) {
    prepare(kMemos);
    ASSERT_TRUE(use("t"));
    {
      const FaultInjection fault({.operations = platform::kRenames, .nth = nth, .effect = FaultEffect::fail_rest});
      ask("pack");
      struck = fault.struck();
    }
    EXPECT_EQ(errors.take(), struck ? std::vector{107} : std::vector<int>{});
    close();
    EXPECT_THAT(surviving_rows(kMemos), testing::AnyOf(kMemos.before, kMemos.after)) << nth;
  }
}

// The next open, or the next PACK, finishes what a killed one left half done, and removes every file that it made.
TEST_F(Pack, AKillAtAnyStepLeavesOldOrNewWholeForTheNextOpen) {
  for (const bool packs_next : {false, true}) {
    for (const Shape& shape : {kPlain, kMemos, kZap}) {
      for (int nth = 1, killed = true; killed; ++nth) {
        SCOPED_TRACE(format("%s of %s, killed at operation %d", shape.message, shape.structure, nth));
        prepare(shape);
        killed = run_in_child([&] {
                   use("t");
                   const FaultInjection fault({.nth = nth, .effect = FaultEffect::kill});
                   return ask(std::string(shape.message)) == ".T." ? 0 : 1;
                 }).signal != 0;
        EXPECT_TRUE(shape.files.size() > 1 || file_exists("t.dbf"));
        ASSERT_TRUE(use("t"));
        if (packs_next) {
          EXPECT_EQ(ask(std::string(shape.message)), ".T.");
        }
        const std::string shown = rows();
        close();
        EXPECT_THAT(shown, testing::AnyOf(killed && !packs_next ? shape.before : shape.after, shape.after));
        EXPECT_EQ(file_names(), shape.files);
      }
    }
  }
}

// Through links to the files, the note lies beside the files themselves, and is found there while the table file is
// away under its old name.
TEST_F(Pack, AKillAtAnyStepOfATableReachedByLinksLeavesOldOrNew) {
  for (int nth = 1, killed = true; killed; ++nth) {
    SCOPED_TRACE(format("killed at operation %d", nth));
    prepare(kMemos);
    (void)platform::make_folder("data");
    for (const char* extension : {".dbf", ".dbt", ".dbv"}) {
      const std::string name = std::string("t") + extension, real = std::string("data/real") + extension;
      ASSERT_TRUE(platform::rename_file(name, real, platform::Replace::yes));
      ASSERT_EQ(symlink(real.c_str(), name.c_str()), 0);
    }
    killed = run_in_child([&] {
               use("t");
               const FaultInjection fault({.nth = nth, .effect = FaultEffect::kill});
               return ask("pack") == ".T." ? 0 : 1;
             }).signal != 0;
    ASSERT_TRUE(use("t"));
    const std::string shown = rows();
    close();
    EXPECT_THAT(shown, testing::AnyOf(kMemos.before, kMemos.after));
    EXPECT_EQ(file_names("data"), std::vector<std::string>({"real.dbf", "real.dbt", "real.dbv"}));
  }
}

// With an index open as well: after a kill at any step, the next open finds the old or the new table, and an index
// that agrees with it or asks for a rebuild.
TEST_F(Pack, AKillAtAnyStepLeavesAnIndexThatAgreesOrAsksForARebuild) {
  const Shape shape{R"({{"c","C",2,0}, {"m","M",10,0}})",
                    R"({{"a", "m1"}, {"b", "m2"}, {"c", ""}})",
                    "pack",
                    R"({"a", "m1"}*{"b", "m2"}{"c", ""})",
                    R"({"b", "m2"}{"c", ""})",
                    {"t.dbf", "t.dbt", "x.idx"}};
  for (const char* message : {"pack", "zap"}) {
    for (int nth = 1, killed = true; killed; ++nth) {
      SCOPED_TRACE(format("%s killed at operation %d", message, nth));
      prepare(shape);
      ASSERT_TRUE(use("t") && call("dbcreateindex", "x", "c").is_true());
      close();
      killed = run_in_child([&] {
                 use("t");
                 call("ordlistadd", "x");
                 const FaultInjection fault({.nth = nth, .effect = FaultEffect::kill});
                 return ask(std::string(message)) == ".T." ? 0 : 1;
               }).signal != 0;
      ASSERT_TRUE(use("t"));
      const std::string shown = rows();
      EXPECT_TRUE(call("ordlistadd", "x").is_true());
      EXPECT_THAT(shown, testing::AnyOf(shape.before, std::string(message) == "zap" ? "" : shape.after));
      // An index that asks for a rebuild says so at its first use; one that does not must agree.
      EXPECT_EQ(errors.take(), std::vector<int>{});
      const std::string found = run("DBSEEK('a '), FOUND()");
      if (errors.entries.empty()) {
        EXPECT_EQ(found, shown.starts_with("{\"a\"") ? ".T." : ".F.");
        for (int n = 1; n <= call("lastrec").integer(); ++n) {
          call("dbgoto", n);
          const std::string key = call("fieldget", 1).string();
          EXPECT_EQ(run("DBSEEK('" + key + "'), RECNO()"), std::to_string(n)) << key;
        }
      }
      errors.take();
      close();
      EXPECT_EQ(file_names(), shape.files);
    }
  }
}

// The error comes once the swap is over as far as it goes, so that an error block may open the table again.
TEST_F(Pack, AnErrorBlockThatOpensTheTableAgainGoesOn) {
  for (int nth = 1, struck = true; struck; ++nth) {
    SCOPED_TRACE(format("renames failing from %d", nth));
    prepare(kMemos);
    constexpr int kStruck = 3, kNotStruck = 4;
    const Outcome outcome = run_in_child(
        [&] {
          use("t");
          run("ERRORBLOCK({|e| DBUSEAREA(.T., NIL, 't', 'again', .T.), BREAK(e)})");
          const FaultInjection fault({.operations = platform::kRenames, .nth = nth, .effect = FaultEffect::fail_rest});
          ask("pack");
          return fault.struck() ? kStruck : kNotStruck;
        },
        {.timeout_ms = 5000});
    EXPECT_FALSE(outcome.timed_out);
    struck = outcome.exit_code == kStruck;
    EXPECT_TRUE(struck || outcome.exit_code == kNotStruck) << outcome.exit_code << outcome.err;
  }
}

// A recovery that is killed in its turn is finished by the next open.
TEST_F(Pack, AKillDuringTheRecoveryLeavesItToTheNextOpen) {
  for (int nth = 1, killed = true; killed; ++nth) {
    SCOPED_TRACE(format("recovery killed at operation %d", nth));
    prepare(kMemos);
    const std::string here = *platform::real_path(".");
    std::string note;
    for (const char* extension : {".dbf", ".dbt", ".dbv"}) {
      ASSERT_TRUE(platform::copy_file(here + "/t" + extension, here + "/old00001" + extension));
      note += format("made %s/new00001%s\naside %s/old00001%s\n", here.c_str(), extension, here.c_str(), extension);
    }
    for (const char* extension : {".dbf", ".dbt", ".dbv"}) {
      note += format("move %s/t%s\t%s/old00001%s\n", here.c_str(), extension, here.c_str(), extension);
    }
    for (const char* extension : {".dbv", ".dbt", ".dbf"}) {
      note += format("move %s/new00001%s\t%s/t%s\n", here.c_str(), extension, here.c_str(), extension);
    }
    write_file("t.dbf.swap", note + "swap\n");
    killed = run_in_child([&] {
               const FaultInjection fault({.nth = nth, .effect = FaultEffect::kill});
               use("t");
               return 0;
             }).signal != 0;
    ASSERT_TRUE(use("t"));
    EXPECT_EQ(rows(), kMemos.before);
    close();
    EXPECT_EQ(file_names(), kMemos.files);
  }
}

// A swap of t.* for new00001.* as a PACK notes it, every rename still to be made.
std::vector<SwapNote::Rename> note_a_swap() {
  const std::string here = *platform::real_path(".");
  std::vector<SwapNote::Rename> renames;
  std::string note;
  for (const char* extension : kSwapped) {
    EXPECT_TRUE(platform::copy_file(here + "/t" + extension, here + "/new00001" + extension));
    note += format("made %s/new00001%s\naside %s/old00001%s\n", here.c_str(), extension, here.c_str(), extension);
    renames.push_back({here + "/t" + extension, here + "/old00001" + extension});
  }
  for (auto extension = std::rbegin(kSwapped); extension != std::rend(kSwapped); ++extension) {
    renames.push_back({here + "/new00001" + *extension, here + "/t" + *extension});
  }
  for (const SwapNote::Rename& rename : renames)
    note += format("move %s\t%s\n", rename.from.c_str(), rename.to.c_str());
  write_file("t.dbf.swap", note + "swap\n");
  return renames;
}

// Another process that holds the note as the swap's writer does, and a moment later makes the renames from `first` on
// and removes what is left. Answers once the note is held.
pid_t finish_swap_soon(const std::vector<SwapNote::Rename>& renames, size_t first) {
  int locked[2];
  if (pipe(locked) != 0) return -1;
  const pid_t writer = fork();
  if (writer == 0) {
    auto held = platform::File::open("t.dbf.swap", {.access = platform::Access::read_write});
    if (!held || !platform::lock(*held, {0, 0}, platform::LockKind::exclusive)) _exit(1);
    (void)!write(locked[1], "x", 1);
    usleep(300'000);
    for (size_t i = first; i < renames.size(); ++i) {
      (void)platform::rename_file(renames[i].from, renames[i].to, platform::Replace::no);
    }
    for (size_t i = 0; i < std::size(kSwapped); ++i) (void)platform::remove_file(renames[i].to);
    (void)platform::remove_file("t.dbf.swap");
    _exit(0);
  }
  char byte;
  EXPECT_EQ(read(locked[0], &byte, 1), 1);
  return writer;
}

// The writer of a note holds all of it, as far as it has grown, so that no opener takes it for a dead one's.
TEST_F(Pack, ANoteAtWorkIsHeldWholeAsItGrows) {
  prepare(kPlain);
  const std::string table = *platform::real_path("t.dbf");
  SwapNote note;
  ASSERT_TRUE(note.start(table));
  EXPECT_EQ(SwapNote().start(table).error(), EEXIST);
  for (int line = 0; line < 3; ++line) ASSERT_TRUE(note.made(table + ".made-by-the-writer"));
  const auto other = platform::File::open(SwapNote::path_for(table), {.access = platform::Access::read_write});
  ASSERT_TRUE(other);
  const std::int64_t size = platform::file_info("t.dbf.swap")->size;
  for (const std::int64_t byte : {std::int64_t{0}, size - 1}) {
    const auto held = platform::conflicting_lock(*other, {byte, 1}, platform::LockKind::shared);
    ASSERT_TRUE(held && held->has_value()) << byte;
    EXPECT_EQ((*held)->kind, platform::LockKind::exclusive);
  }
  EXPECT_FALSE(recover_swap(table));
  EXPECT_TRUE(file_exists("t.dbf.swap"));
  EXPECT_TRUE(note.finish());
  EXPECT_TRUE(recover_swap(table));
  EXPECT_EQ(file_names(), kPlain.files);
}

// An open that comes between the renames of a PACK at work waits for them, rather than taking the table for missing.
TEST_F(Pack, AnOpenBetweenTheRenamesWaitsForThem) {
  prepare(kMemos);
  const std::vector<SwapNote::Rename> renames = note_a_swap();
  ASSERT_TRUE(platform::rename_file(renames[0].from, renames[0].to, platform::Replace::no));
  const pid_t writer = finish_swap_soon(renames, 1);
  const bool opened = use("t");
  waitpid(writer, nullptr, 0);
  ASSERT_TRUE(opened);
  EXPECT_EQ(rows(), kMemos.before);
  close();
  EXPECT_EQ(file_names(), kMemos.files);
}

// An open that comes while another opener finishes a dead PACK's swap, before its renames, uses the table that they
// leave, not the files that they put aside and remove.
TEST_F(Pack, AnOpenWhileAnotherFinishesASwapUsesWhatItLeaves) {
  prepare(kMemos);
  const pid_t recoverer = finish_swap_soon(note_a_swap(), 0);
  const bool opened = use("t");
  if (opened) fill(R"({{"m4", "v4"}})");
  close();
  waitpid(recoverer, nullptr, 0);
  ASSERT_TRUE(opened);
  EXPECT_EQ(rows_of("t"), std::string(kMemos.before) + R"({"m4", "v4"})");
  EXPECT_EQ(file_names(), kMemos.files);
}

// Where the folder cannot be put on the disk after the renames, the note stays, and the next open finishes.
void Pack::pack_keeping_the_note() {
  prepare(kMemos);
  ASSERT_TRUE(use("t"));
  int syncs = 0;
  {
    const FaultInjection count({.operations = platform::kSyncs, .nth = 0});
    ASSERT_EQ(ask("pack"), ".T.");
    syncs = count.count();
  }
  close();
  prepare(kMemos);
  ASSERT_TRUE(use("t"));
  {
    // The last but one: the folder's, before the note says that the renames are done.
    const FaultInjection fault({.operations = platform::kSyncs, .nth = syncs - 1});
    EXPECT_EQ(ask("pack"), ".T.");
  }
}

TEST_F(Pack, AFolderThatCannotBeSyncedKeepsTheNoteForTheNextOpen) {
  pack_keeping_the_note();
  close();
  EXPECT_TRUE(file_exists("t.dbf.swap"));
  EXPECT_EQ(rows_of("t"), kMemos.after);
  EXPECT_EQ(file_names(), kMemos.files);
}

// The next PACK of the table, still open, finishes what the note says before it makes its own.
TEST_F(Pack, ANoteThatAPackKeptIsFinishedByTheNext) {
  pack_keeping_the_note();
  ASSERT_TRUE(file_exists("t.dbf.swap"));
  ask("gotop");
  ask("delete");
  EXPECT_EQ(ask("pack"), ".T.");
  close();
  EXPECT_EQ(rows_of("t"), R"({"", "v3"})");
  EXPECT_EQ(file_names(), kMemos.files);
}

TEST_F(Pack, AKillLeavesNothingInTheWorkFolder) {
  ASSERT_TRUE(platform::make_folder("work"));
  platform::set_env("DVPACKDIR", "work");
  const ScopeExit unset([] { platform::set_env("DVPACKDIR", ""); });
  for (int nth = 1, killed = true; killed; ++nth) {
    prepare(kMemos);
    killed = run_in_child([&] {
               use("t");
               const FaultInjection fault({.nth = nth, .effect = FaultEffect::kill});
               return ask("pack") == ".T." ? 0 : 1;
             }).signal != 0;
    ASSERT_TRUE(use("t"));
    close();
    EXPECT_THAT(file_names("work"), IsEmpty()) << nth;
    EXPECT_THAT(file_names(), ElementsAre("t.dbf", "t.dbt", "t.dbv", "work")) << nth;
  }
}

TEST_F(Pack, ANoteThatMatchesNoPointOfTheSwapIsLeftWithTheFiles) {
  prepare(kMemos);
  const std::string here = *platform::real_path(".");
  const auto in = [&](const char* name) { return platform::join_path(here, name); };
  // The renames were all made, and something else then took the aside name of the memo file.
  write_file("t.dbf.swap", format("move %s\t%s\nmove %s\t%s\nmove %s\t%s\nmove %s\t%s\nswap\n", in("t.dbf").c_str(),
                                  in("o.dbf").c_str(), in("t.dbt").c_str(), in("o.dbt").c_str(), in("n.dbt").c_str(),
                                  in("t.dbt").c_str(), in("n.dbf").c_str(), in("t.dbf").c_str()));
  write_file("o.dbt", "not ours");
  ASSERT_TRUE(use("t"));
  close();
  EXPECT_EQ(rows_of("t"), kMemos.before);
  EXPECT_THAT(errors.take(), ElementsAre(901, 901));  // at each open
  EXPECT_EQ(read_file("o.dbt"), "not ours");
  EXPECT_TRUE(file_exists("t.dbf.swap"));
}

// A note that someone wrote may name only what a swap of this table makes: it removes and renames nothing else.
TEST_F(Pack, ANoteThatNamesOtherFilesTouchesNone) {
  prepare(kMemos);
  const std::string here = *platform::real_path(".");
  const auto in = [&](const char* name) { return platform::join_path(here, name); };
  const std::string crafted[] = {
      format("made %s\naside %s\nmade %s\n", in("victim").c_str(), in("t.dbt").c_str(), in("t.dbf").c_str()),
      // A table of the user's own whose name looks like one that a PACK puts aside.
      format("aside %s\n", in("old2023.dbf").c_str()),
      format("replace %s\t%s\nswap\n", in("t.dbf").c_str(), in("victim").c_str()),
      format("move %s\t%s\nmove %s\t%s\nswap\n", in("t.dbf").c_str(), in("new00001.dbf").c_str(), in("t.dbt").c_str(),
             in("old00001.dbt").c_str()),
  };
  for (const std::string& note : crafted) {
    SCOPED_TRACE(note);
    write_file("victim", "kept");
    write_file("old2023.dbf", "kept");
    write_file("t.dbf.swap", note);
    ASSERT_TRUE(use("t"));
    close();
    EXPECT_EQ(rows_of("t"), kMemos.before);
    EXPECT_THAT(errors.take(), ElementsAre(901, 901));
    EXPECT_EQ(read_file("victim"), "kept");
    EXPECT_EQ(read_file("old2023.dbf"), "kept");
    EXPECT_TRUE(file_exists("t.dbf.swap"));
  }
}

// A replacement swaps a table, its memo file and its .dbv file. A note of more files is no replacement's.
TEST_F(Pack, ANoteOfMoreFilesThanATableHasTouchesNone) {
  prepare(kMemos);
  for (const char* extension : kSwapped) {
    ASSERT_TRUE(platform::copy_file(std::string("t") + extension, std::string("new00001") + extension));
  }
  write_file("t.x", "kept");
  write_file("new00001.x", "new");
  const char* const extensions[] = {".dbf", ".dbt", ".dbv", ".x"};
  std::string note;
  for (const char* extension : extensions) note += format("move t%s\told00001%s\n", extension, extension);
  for (auto extension = std::rbegin(extensions); extension != std::rend(extensions); ++extension) {
    note += format("move new00001%s\tt%s\n", *extension, *extension);
  }
  write_file("t.dbf.swap", note + "swap\n");
  ASSERT_TRUE(use("t"));
  close();
  EXPECT_THAT(errors.take(), ElementsAre(901));
  EXPECT_EQ(read_file("t.x"), "kept");
  EXPECT_EQ(read_file("new00001.x"), "new");
  EXPECT_TRUE(file_exists("t.dbf.swap"));
}

// A note names the files of the table's own folder, by their names alone or with the folder's path. Any other path, and
// a folder or file reached through a link, leads outside, where nothing is touched.
TEST_F(Pack, ANoteReachesNothingOutsideTheTablesFolder) {
  ASSERT_TRUE(platform::make_folder("data"));
  ASSERT_TRUE(platform::make_folder("other"));
  make("data/t", kPlain.structure, kPlain.records);
  const std::string root = *platform::real_path(".");
  const std::string data = root + "/data/";
  ASSERT_EQ(::symlink("../other", "data/link"), 0);
  ASSERT_EQ(::symlink("data", "alias"), 0);
  ASSERT_EQ(::symlink(root.c_str(), "data/new20241.txt"), 0);
  ASSERT_EQ(::symlink("../other/new20240.txt", "data/new20242.dbf"), 0);
  const struct {
    std::string note;
    bool refused;
  } kNotes[] = {
      {format("made %s/new20240.txt\n", root.c_str()), true},
      {format("made %s../new20240.txt\n", data.c_str()), true},
      {"made ../new20240.txt\n", true},
      {format("made %slink/new20240.txt\n", data.c_str()), true},
      {format("made %s/alias/new20240.txt\n", root.c_str()), true},
      {format("replace %s/new20240.txt\t%st.dbf\nswap\n", root.c_str(), data.c_str()), true},
      // A link put under the table's name would lead outside.
      {format("made %snew20242.dbf\nreplace %snew20242.dbf\t%st.dbf\nswap\n", data.c_str(), data.c_str(), data.c_str()),
       true},
      // A name in the folder that is a link is removed as a link.
      {format("made %snew20241.txt\n", data.c_str()), false},
  };
  for (const auto& [note, refused] : kNotes) {
    SCOPED_TRACE(note);
    for (const char* victim : {"new20240.txt", "other/new20240.txt"}) write_file(victim, "kept");
    write_file("data/t.dbf.swap", note);
    ASSERT_TRUE(use("data/t"));
    EXPECT_EQ(rows(), R"({"a"}{"b"}{"c"})");
    close();
    if (refused) {
      ASSERT_EQ(errors.entries.size(), 1U);
      EXPECT_EQ(errors.entries[0].number, Err::warning);
      EXPECT_THAT(errors.entries[0].description, HasSubstr(data + "t.dbf.swap"));
      errors.take();
    }
    EXPECT_EQ(file_exists("data/t.dbf.swap"), refused);
    EXPECT_EQ(read_file("new20240.txt"), "kept");
    EXPECT_EQ(read_file("other/new20240.txt"), "kept");
    EXPECT_TRUE(platform::is_folder(root));
  }
  EXPECT_FALSE(platform::link_target("data/new20241.txt"));
  EXPECT_TRUE(platform::link_target("data/new20242.dbf"));
}

// A note that is a link or a FIFO is neither followed nor written, nor does opening it wait.
TEST_F(Pack, ANoteThatIsNoPlainFileIsLeftAlone) {
  prepare(kMemos);
  (void)note_a_swap();
  ASSERT_TRUE(platform::rename_file("t.dbf.swap", "elsewhere", platform::Replace::no));
  const std::string crafted = read_file("elsewhere");
  enum Kind { link, fifo, a_folder };
  for (const Kind kind : {link, fifo, a_folder}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(kind == link   ? ::symlink("elsewhere", "t.dbf.swap")
              : kind == fifo ? ::mkfifo("t.dbf.swap", 0600)
                             : ::mkdir("t.dbf.swap", 0700),
              0);
    const Outcome outcome = run_in_child(
        [&] {
          const bool opened = use("t");
          std::printf("%d %s", static_cast<int>(errors.last().number), errors.last().description.c_str());
          return opened && rows() == kMemos.before ? 0 : 1;
        },
        {.timeout_ms = 5'000});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(outcome.out, AllOf(StartsWith("901 "), HasSubstr("t.dbf.swap"), HasSubstr("not a plain file")));
    EXPECT_EQ(read_file("elsewhere"), crafted);
    EXPECT_THAT(file_names(), ElementsAre("elsewhere", "new00001.dbf", "new00001.dbt", "new00001.dbv", "t.dbf",
                                          "t.dbf.swap", "t.dbt", "t.dbv"));
    ASSERT_EQ(::remove("t.dbf.swap"), 0);
  }
}

// A note that has another name, which may be a file anywhere, is not written; a folder that a note names as made is not
// the replacement's, and is not removed.
TEST_F(Pack, ANoteWithOtherNamesOrThatWouldRemoveAFolderIsLeftAlone) {
  const struct {
    const char* name;
    void (*craft)();
    const char* reason;
  } kCases[] = {
      {"hard link",
       [] {
         ASSERT_TRUE(platform::make_folder("other"));
         ASSERT_TRUE(platform::rename_file("t.dbf.swap", "other/note", platform::Replace::no));
         ASSERT_EQ(::link("other/note", "t.dbf.swap"), 0);
       },
       "has other names"},
      {"folder",
       [] {
         ASSERT_EQ(::remove("new00001.dbt"), 0);
         write_file("new00001.dbt/inside", "kept");
       },
       "names new00001.dbt, which is a folder"},
  };
  for (const auto& [name, craft, reason] : kCases) {
    SCOPED_TRACE(name);
    prepare(kMemos);
    (void)note_a_swap();
    craft();
    const std::vector<std::string> names = file_names();
    const std::string note = read_file("t.dbf.swap");
    ASSERT_TRUE(use("t"));
    EXPECT_EQ(rows(), kMemos.before);
    close();
    ASSERT_EQ(errors.entries.size(), 1U);
    EXPECT_EQ(errors.entries[0].number, Err::warning);
    EXPECT_THAT(errors.entries[0].description, AllOf(HasSubstr("t.dbf.swap"), HasSubstr(reason)));
    errors.take();
    EXPECT_EQ(file_names(), names);
    EXPECT_EQ(read_file("t.dbf.swap"), note);
    (void)platform::remove_file("other/note");
    (void)platform::remove_file("new00001.dbt/inside");
    (void)platform::remove_folder("other");
    (void)platform::remove_folder("new00001.dbt");
  }
}

// A note is a few lines. One of gigabytes, as a sparse file is, is refused unread.
TEST_F(Pack, ANoteFarLongerThanAnyPackWritesIsLeftAlone) {
  prepare(kPlain);
  {
    const auto note = platform::File::open("t.dbf.swap", {.access = platform::Access::read_write, .create = true});
    ASSERT_TRUE(note && note->truncate(std::int64_t{8} << 30));
  }
  const Outcome outcome = run_in_child([&] {
    if (!limit_memory_growth(size_t{256} << 20)) return 2;
    const bool opened = use("t");
    std::printf("%d %s", static_cast<int>(errors.last().number), errors.last().description.c_str());
    return opened && rows() == kPlain.before ? 0 : 1;
  });
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_THAT(outcome.out, AllOf(StartsWith("901 "), HasSubstr("t.dbf.swap"), HasSubstr("longer")));
  EXPECT_EQ(platform::file_info("t.dbf.swap")->size, std::int64_t{8} << 30);
}

// A note that somebody else keeps locked is waited for as long as SET LOCK WAIT allows, and then ends the open.
TEST_F(Pack, ANoteHeldByAnotherEndsTheOpenAfterTheLockWait) {
  prepare(kPlain);
  write_file("t.dbf.swap", "");
  const auto other = platform::File::open("t.dbf.swap");
  ASSERT_TRUE(other);
  ASSERT_TRUE(platform::lock(*other, {0, 0}, platform::LockKind::shared));
  const ScopedValue wait(settings.lock_wait_seconds, 0.5);
  const Outcome outcome = run_in_child(
      [&] {
        const bool opened = use("t");
        std::printf("%d %s", static_cast<int>(errors.last().number), errors.last().description.c_str());
        return opened ? 1 : 0;
      },
      {.timeout_ms = 5'000});
  EXPECT_FALSE(outcome.timed_out);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_THAT(outcome.out, AllOf(StartsWith("347 "), HasSubstr("t.dbf.swap")));
  EXPECT_TRUE(file_exists("t.dbf.swap"));
}

// The new file, and the folder once the new file has its name there.
TEST_F(Pack, SyncsTheNewFileAndItsFolderAndKeepsItsLinkModeAndNeighbours) {
  prepare(kPlain);
  const std::string taken = format("data/new%05d.dbf", platform::process_id());
  write_file(taken, "somebody's");
  ASSERT_TRUE(platform::rename_file("t.dbf", "data/real.dbf", platform::Replace::no));
  ASSERT_TRUE(platform::set_permissions("data/real.dbf", 0660));
  ASSERT_EQ(symlink("data/real.dbf", "t.dbf"), 0);
  ASSERT_TRUE(use("t"));
  fill(R"({{"d"}})");
  const FaultInjection syncs({.operations = platform::kSyncs, .nth = 0});
  EXPECT_EQ(ask("pack"), ".T.");
  close();
  EXPECT_EQ(syncs.count(), 2);
  EXPECT_EQ(rows_of("data/real"), R"({"b"}{"c"}{"d"})");
  EXPECT_EQ(platform::file_info("t.dbf")->permissions(), 0660U);
  EXPECT_EQ(read_file(taken), "somebody's");
}

TEST_F(Pack, TheWorkFolderMayBeOnAnotherDevice) {
  ASSERT_TRUE(platform::make_folder("work"));
  platform::set_env("DVPACKDIR", " work ");
  // The second time, the move out of the work folder is refused as between devices.
  for (const int nth : {0, 1}) {
    prepare(kMemos);
    ASSERT_TRUE(use("t"));
    const FaultInjection fault({.operations = platform::kRenames, .nth = nth, .error = EXDEV});
    EXPECT_EQ(ask("pack"), ".T.");
    fill(R"({{"m4", "v4"}})");
    close();
    EXPECT_EQ(rows_of("t"), std::string(kMemos.after) + R"({"m4", "v4"})");
    EXPECT_THAT(file_names("work"), IsEmpty());
  }
  platform::set_env("DVPACKDIR", "missing");
  ASSERT_TRUE(use("t"));
  EXPECT_EQ(ask("pack"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(105));
}

TEST_F(Pack, AnOpenerThatWaitedForTheOldFileGetsTheNewOne) {
  for (const Shape& shape : {kPlain, kMemos}) {
    prepare(shape);
    lock_settings.iModeTestMs = 10'000;
    const Event holding, asked;
    Child packer([&] {
      use("t");
      holding.notify();
      asked.wait();
      // The opener holds the open byte from when it has the old file open.
      while (canSetWlock(state().dbf.handle(), {0x7FFFFBF4, 1})) platform::sleep_ms(1);
      return ask("pack") == ".T." && close() ? 0 : 1;
    });
    ASSERT_TRUE(holding.wait());
    asked.notify();
    ASSERT_TRUE(use("t", Use::shared));
    EXPECT_EQ(rows(), shape.after);
    EXPECT_EQ(packer.wait().exit_code, 0);
    close();
  }
}

TEST_F(Pack, AFileThatHasTakenTheTablesNameIsLeftAlone) {
  prepare(kPlain);
  ASSERT_TRUE(use("t"));
  ASSERT_TRUE(platform::rename_file("t.dbf", "moved.dbf", platform::Replace::no));
  write_file("t.dbf", "somebody's");
  EXPECT_EQ(ask("zap"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(105));
  EXPECT_EQ(read_file("t.dbf"), "somebody's");
}

TEST_F(Pack, ManyBatchesKeepTheirOrder) {
  create("t", R"({{"n","N",4,0}, {"pad","C",5000,0}})");
  std::string expected;
  for (int n = 1; n <= 300; ++n) {
    fill(format("{{%d}}", n));
    n % 3 == 0 || (n > 50 && n < 170) ? void(ask("delete")) : void(expected += format(R"({%d, ""})", n));
  }
  EXPECT_EQ(ask("pack"), ".T.");
  EXPECT_EQ(rows(), expected);
}

// Above 2 GB a record does not follow its predecessor: the new file is written where it will be read. The new table
// starts out as if it held all but the last record or two below the boundary, or in the first segment above, so
// that the files stay small on disk.
TEST_F(Pack, RecordsAcrossTheBoundariesGoWhereTheyAreRead) {
  make("t", R"({{"c","C",60000,0}})", R"({{"a"}, {"b"}, {"c"}})");
  make("u", R"({{"c","C",60000,0}})");
  const ScopedValue large_files(flags.large_file, true);
  ASSERT_TRUE(use("t"));
  ask("delete");
  DbfIdxState& table = state();
  ASSERT_TRUE(use("u"));
  DbfIdxState& fresh = state();
  const uint32_t below = diMaxRecCount(fresh), per_segment = diMaxRecCountLarge(fresh);
  const int64_t header = fresh.usHdrLen, record = fresh.usRecSize;
  const struct {
    uint32_t before;
    int64_t b, c;
  } cases[] = {
      {below - 1, header + (below - 1) * record, kLargeFileStart},
      {below + per_segment - 1, kLargeFileStart + (per_segment - 1) * record, 0xFFFFFFFF},
  };
  for (const auto& [before, b, c] : cases) {
    fresh.lastrec = before;
    ASSERT_TRUE(_makeThePack(table, fresh));
    EXPECT_EQ(fresh.lastrec, before + 2);
    const auto file = platform::File::open("u.dbf");
    for (const auto& [position, expected] : {std::pair{b, " b"}, std::pair{c, " c"}}) {
      char bytes[2];
      ASSERT_TRUE(file->read_at(position, bytes, sizeof bytes).moved(sizeof bytes)) << position;
      EXPECT_EQ(std::string(bytes, sizeof bytes), expected) << position;
    }
  }
  call("dbcloseall");
}

}  // namespace
}  // namespace dv::test
