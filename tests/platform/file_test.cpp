#include "platform/file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/fault_injection.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "support/child.h"
#include "support/files.h"

namespace dv::platform {
namespace {

using test::read_file;
using test::write_file;

class FileTest : public testing::Test {
 protected:
  static File create(const std::string& path) {
    return *File::open(path, {.access = Access::read_write, .create = true});
  }

  test::TempFolder folder_;
};

TEST_F(FileTest, PositionedTransfersLeaveThePositionAndStopAtTheEnd) {
  const File file = create("f");
  ASSERT_TRUE(file.write("abcdef").moved(6));
  ASSERT_TRUE(file.write_at(1, "XY").moved(2));
  EXPECT_EQ(*file.seek(0, Origin::current), 6);

  char buffer[8] = {};
  const Transfer got = file.read_at(2, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, got.count), "Ydef");
  EXPECT_EQ(got.error, 0);

  constexpr std::int64_t kBeyond32Bits = 5'000'000'000;
  ASSERT_TRUE(file.truncate(kBeyond32Bits));
  EXPECT_EQ(*file.size(), kBeyond32Bits);
}

TEST_F(FileTest, NeverTakesAStandardStreamsNumberOrLeaksIntoChildren) {
  const auto outcome = test::run_in_child([] {
    ::close(STDIN_FILENO);
    const File file = create("f");
    return file.descriptor() > STDERR_FILENO && ::fcntl(file.descriptor(), F_GETFD) == FD_CLOEXEC ? 0 : 1;
  });
  EXPECT_EQ(outcome.exit_code, 0);
}

TEST_F(FileTest, OpenSaysWhyItFailed) {
  write_file("d/f", "");
  EXPECT_EQ(File::open("missing").error(), ENOENT);
  for (const Access access : {Access::read, Access::write, Access::read_write}) {
    EXPECT_EQ(File::open("d", {.access = access}).error(), EISDIR);
    EXPECT_EQ(File::open("d", {.access = access, .create = true}).error(), EISDIR);
  }
  EXPECT_EQ(File::open("d/f", {.access = Access::write, .create = true, .exclusive = true}).error(), EEXIST);
}

// A FIFO would keep the open waiting for a writer that never comes; a folder is no file of the kind either.
TEST_F(FileTest, OnlyAPlainFileOpensWhereOneIsAskedFor) {
  write_file("plain", "x");
  write_file("d/f", "");
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  EXPECT_EQ(File::open("fifo", {.regular_only = true}).error(), kNotRegularFile);
  EXPECT_EQ(File::open("/dev/null", {.access = Access::read_write, .regular_only = true}).error(), kNotRegularFile);
  for (const Access access : {Access::read, Access::read_write}) {
    EXPECT_EQ(File::open("d", {.access = access, .regular_only = true}).error(), kNotRegularFile);
  }
  auto plain = File::open("plain", {.regular_only = true});
  ASSERT_TRUE(plain);
  EXPECT_EQ(::fcntl(plain->descriptor(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(error_text(kNotRegularFile), "Not a regular file");
}

TEST_F(FileTest, AFileSizeLimitIsAWriteError) {
  const auto outcome = test::run_in_child([] {
    vgs_initPlatform();
    const rlimit limit{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Transfer put = create("f").write("abcdef");
    return put.count == 4 ? put.error : 0;
  });
  EXPECT_EQ(outcome.exit_code, EFBIG);
}

TEST_F(FileTest, RenameReplacesOnlyWhenAsked) {
  write_file("a", "new");
  write_file("b", "old");
  EXPECT_EQ(rename_file("a", "b", Replace::no).error(), EEXIST);
  EXPECT_EQ(rename_file("missing", "b", Replace::yes).error(), ENOENT);
  EXPECT_EQ(read_file("b"), "old");
  EXPECT_TRUE(rename_file("a", "b", Replace::yes));
  EXPECT_TRUE(rename_file("b", "c", Replace::no));
  EXPECT_EQ(read_file("c"), "new");
}

// Whatever the mask before, group and others get nothing while it holds, the owner's masked bits stay masked, and the
// mask before comes back after.
TEST_F(FileTest, OwnerOnlyCreationKeepsTheMaskOfTheOwnersBits) {
  const mode_t outside = ::umask(0);
  for (const unsigned before : {0U, 022U, 0277U}) {
    ::umask(before);
    {
      const OwnerOnlyCreation owner_only;
      EXPECT_EQ(owner_only.mask_before(), before);
      EXPECT_EQ(creation_mask(), before | 077U) << std::oct << before;
    }
    EXPECT_EQ(creation_mask(), before);
  }
  ::umask(outside);
}

TEST_F(FileTest, CopyRefusesAnotherNameOfTheSameFile) {
  write_file("a", "data");
  write_file("b", "longer than that");
  ASSERT_EQ(::link("a", "alias"), 0);
  EXPECT_EQ(copy_file("a", "alias").error(), EEXIST);
  EXPECT_TRUE(copy_file("a", "b"));
  EXPECT_TRUE(copy_file("a", "b", CopyMode::append));
  EXPECT_EQ(read_file("b"), "datadata");
}

TEST_F(FileTest, IgnoresCaseOnlyWhereTheAnswerIsUnique) {
  for (const char* name : {"Data/Table.DBF", "twin", "TWIN"}) write_file(name, "");
  EXPECT_EQ(find_ignoring_case("data/table.dbf"), "Data/Table.DBF");
  EXPECT_EQ(find_ignoring_case(folder_.path() + "/DATA/../data/TABLE.dbf"), folder_.path() + "/Data/../Data/Table.DBF");
  EXPECT_EQ(find_ignoring_case("twin"), "twin");
  for (const char* name : {"Twin", "data/other", ""}) EXPECT_EQ(find_ignoring_case(name), std::nullopt) << name;
}

// Whichever folder of the path is the first that is spelt otherwise, those before it are taken as they stand.
TEST_F(FileTest, FindsAnotherSpellingBelowTheFoldersThatExistAsWritten) {
  write_file("Data/Deep/er/File", "");
  const std::string here = folder_.path();
  const std::pair<std::string, std::string> kSpelt[] = {
      {"data/deep/ER/file", "Data/Deep/er/File"},
      {"Data/DEEP/er/file", "Data/Deep/er/File"},
      {"Data/Deep/er/FILE", "Data/Deep/er/File"},
      {"data//deep/er//file", "Data//Deep/er//File"},
      {here + "/Data/DEEP/ER/file", here + "/Data/Deep/er/File"},
  };
  for (const auto& [written, spelt] : kSpelt) EXPECT_EQ(find_other_spelling(written), spelt) << written;
  for (const std::string& written :
       {std::string("Data/Deep/no/File"), here + "/no/such/folder/at/all", std::string("/File")}) {
    EXPECT_EQ(find_other_spelling(written), std::nullopt) << written;
  }
}

TEST_F(FileTest, TheRealPathFollowsEveryLinkAndDoesNotWaitForAFifo) {
  write_file("data/t.dbf", "");
  ASSERT_EQ(::symlink("data", "d"), 0);
  ASSERT_EQ(::symlink("t.dbf", "data/l.dbf"), 0);
  ASSERT_EQ(::symlink("gone", "dangling"), 0);
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  const std::string here = std::filesystem::canonical(".");
  EXPECT_EQ(real_path(".").value_or(""), here);
  EXPECT_EQ(real_path("d/l.dbf").value_or(""), here + "/data/t.dbf");
  EXPECT_EQ(real_path(here + "/d/../d/./t.dbf").value_or(""), here + "/data/t.dbf");
  EXPECT_EQ(real_path("pipe").value_or(""), here + "/pipe");
  for (const char* missing : {"missing", "dangling", "d/missing/t.dbf"}) {
    EXPECT_EQ(real_path(missing).error(), ENOENT) << missing;
  }
}

// Record locks belong to the process and go with the close of any descriptor of the file: looking up the real path of
// a table that this process has locked must not let another process in.
TEST_F(FileTest, TheRealPathOfALockedFileKeepsItsLocks) {
  const File file = create("locked.dbf");
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 100;
  lock.l_len = 1;
  ASSERT_EQ(::fcntl(file.descriptor(), F_SETLK, &lock), 0);
  ASSERT_TRUE(real_path("locked.dbf"));
  const auto locked_elsewhere = [] {
    const File other = *File::open("locked.dbf", {.access = Access::read_write});
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 100;
    probe.l_len = 1;
    return ::fcntl(other.descriptor(), F_GETLK, &probe) == 0 && probe.l_type == F_WRLCK ? 0 : 1;
  };
  EXPECT_EQ(test::run_in_child(locked_elsewhere).exit_code, 0);
}

// The names are looked up in the folder as it was opened, and a link is taken for itself.
TEST_F(FileTest, AnOpenFolderWorksOnPlainNamesInItAlone) {
  ASSERT_TRUE(make_folder("in"));
  write_file("outside", "kept");
  write_file("in/own", "own");
  ASSERT_EQ(::symlink("../outside", "in/link"), 0);
  const auto in = Folder::open("in");
  ASSERT_TRUE(in);
  for (const char* name : {"", ".", "..", "../outside", "sub/own"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(in->open_file(name, {}).error(), EINVAL);
    EXPECT_EQ(in->remove(name).error(), EINVAL);
    EXPECT_EQ(in->rename("own", name, Replace::no).error(), EINVAL);
  }
  EXPECT_EQ(in->open_file("link", {}).error(), ELOOP);
  EXPECT_NE(in->info("link")->kind, FileKind::regular);
  EXPECT_TRUE(in->remove("link"));
  EXPECT_EQ(read_file("outside"), "kept");

  ASSERT_TRUE(rename_file("in", "moved", Replace::no));
  ASSERT_TRUE(make_folder("in"));
  EXPECT_TRUE(in->rename("own", "renamed", Replace::no));
  EXPECT_TRUE(in->has("renamed"));
  EXPECT_EQ(read_file("moved/renamed"), "own");
}

TEST_F(FileTest, AnUnnamedFileGetsANameOnce) {
  auto made = File::open_unnamed(".", 0600);
  if (!made && made.error() == EOPNOTSUPP) GTEST_SKIP() << "the file system has no unnamed files";
  ASSERT_TRUE(made);
  EXPECT_THAT(*list_folder("."), testing::ElementsAre(".", ".."));
  ASSERT_TRUE(made->write("contents").moved(8));
  write_file("taken", "");
  EXPECT_EQ(link_unnamed(*made, "taken").error(), EEXIST);
  ASSERT_TRUE(link_unnamed(*made, "named"));
  EXPECT_EQ(read_file("named"), "contents");
}

TEST_F(FileTest, ListsFoldersButNotFiles) {
  write_file("b", "");
  write_file("a/x", "");
  EXPECT_THAT(*list_folder("."), testing::ElementsAre(".", "..", "a", "b"));
  EXPECT_EQ(list_folder("b").error(), ENOTDIR);
}

TEST_F(FileTest, RemovesOnlyAnEmptyFolder) {
  write_file("full/x", "");
  ASSERT_TRUE(make_folder("empty"));
  EXPECT_EQ(remove_folder("full").error(), ENOTEMPTY);
  EXPECT_TRUE(remove_folder("empty"));
  EXPECT_EQ(remove_folder("empty").error(), ENOENT);
  EXPECT_EQ(remove_folder("full/x").error(), ENOTDIR);
}

// More names than one read of the folder brings, each once, in order.
TEST_F(FileTest, ListsAFolderOfManyReadsWhole) {
  constexpr int kFiles = 600;
  std::vector<std::string> expected{".", ".."};
  for (int i = 0; i < kFiles; ++i) {
    std::string name = std::to_string(i);
    expected.push_back(name.insert(0, 100 - name.size(), '0'));
  }
  ASSERT_TRUE(make_folder("many"));
  for (size_t i = 2; i < expected.size(); ++i) write_file("many/" + expected[i], "");
  EXPECT_EQ(*list_folder("many"), expected);
}

TEST_F(FileTest, AnInjectedFaultStrikesTheChosenOperation) {
  const auto written_under = [](FaultEffect effect) {
    (void)remove_file("f");
    const File file = create("f");
    const FaultInjection fault({.operations = kWrites, .nth = 2, .effect = effect});
    EXPECT_EQ(file.write("ab").error, 0);
    EXPECT_TRUE(file.sync());
    EXPECT_EQ(file.write("cd").error, ENOSPC);
    (void)file.write("ef");
    EXPECT_EQ(fault.count(), 3);
    return read_file("f");
  };
  EXPECT_EQ(written_under(FaultEffect::fail), "abef");
  EXPECT_EQ(written_under(FaultEffect::tear), "abcef");
  EXPECT_EQ(written_under(FaultEffect::fail_rest), "ab");

  const auto outcome = test::run_in_child([] {
    const FaultInjection fault({.operations = kRenames, .effect = FaultEffect::kill});
    return rename_file("f", "g", Replace::yes).error();
  });
  EXPECT_EQ(outcome.signal, SIGKILL);
  EXPECT_TRUE(exists("f"));
}

}  // namespace
}  // namespace dv::platform
