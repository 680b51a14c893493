// A page that the tree reaches in a place where it does not belong: the index is damaged and asks for a rebuild, and
// no move, seek or check reads on as if it were whole. Sound trees read as they did.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <set>

#include "core/bytes.h"
#include "db/engine/index/support/index_test.h"
#include "support/child.h"

namespace dv::test {
namespace {

constexpr size_t kPage = 1024;
constexpr int kRecords = 400;  // with three keys a page, five levels

// The pages of an index file as bytes.
class TreeBytes {
 public:
  explicit TreeBytes(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const { return bytes_; }
  uint32_t root() const { return load_le<uint32_t>(&bytes_[16]); }
  int levels() const { return static_cast<unsigned char>(bytes_[5]); }
  uint32_t child(uint32_t page, int i) const { return load_le<uint32_t>(&bytes_[child_offset(page, i)]); }
  int count(uint32_t page) const { return load_le<int32_t>(&bytes_[page * kPage]); }
  void set_child(uint32_t page, int i, uint32_t child) { store_le(&bytes_[child_offset(page, i)], child); }
  void set_page_count(uint32_t count) { store_le(&bytes_[28], count); }

  // The page at `depth` on the way down through the first children, then through child `turn` once at `turning`.
  uint32_t down(int depth, int turning = -1, int turn = 0) const {
    uint32_t page = root();
    for (int level = 0; level < depth; ++level) page = child(page, level == turning ? turn : 0);
    return page;
  }

 private:
  static size_t child_offset(uint32_t page, int i) { return page * kPage + 4 + 4 * i; }

  std::string bytes_;
};

class TreeBounds : public IndexTest {
 protected:
  void SetUp() override {
    create_table(0);
    for (int i = 0; i < kRecords; ++i) {
      call("dbappend");
      call("fieldput", 1, format("k%04d", i * 7919 % kRecords));
    }
    ASSERT_TRUE(build(order));
    call("dbcloseall");
    table = read_file("t.dbf");
    sound = TreeBytes(read_file("x.idx"));
    ASSERT_EQ(sound.levels(), 5);
  }

  void open_with(const std::string& index) {
    call("dbcloseall");
    write_file("t.dbf", table);
    write_file("x.idx", index);
    ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
    ASSERT_TRUE(errors.entries.empty()) << errors.last().description;
  }

  // The records that a walk of SKIPs shows while the order is in use.
  static Records walk_while_ordered() {
    Records seen;
    for (call("dbgotop"); call("indexord").integer() == 1 && !call("eof").is_true(); call("dbskip")) {
      seen.push_back(call("recno").integer());
    }
    return seen;
  }

  void expect_rebuild_asked() {
    EXPECT_THAT(errors.last().description, testing::AllOf(testing::HasSubstr("index = '"), testing::HasSubstr("x.idx'"),
                                                          testing::HasSubstr("REINDEX required")));
    EXPECT_EQ(errors.take(), std::vector{331});
    EXPECT_EQ(run("{INDEXORD(), DBREINDEX(), INDEXORD()}"), "{0, .T., 1}");
    verify(order);
  }

  // Crafted trees, each with one page named in a second place.
  std::vector<std::pair<const char*, std::string>> misplaced() const {
    std::vector<std::pair<const char*, std::string>> cases;
    const auto craft = [&](const char* title, uint32_t page, int i, uint32_t child) {
      TreeBytes crafted = sound;
      crafted.set_child(page, i, child);
      cases.emplace_back(title, crafted.bytes());
    };
    const uint32_t root = sound.root();
    craft("the root names its first child twice", root, 1, sound.child(root, 0));
    craft("the root names its second child twice", root, 0, sound.child(root, 1));
    const uint32_t left = sound.down(2), right = sound.down(2, 0, 1);
    craft("two parents name one leaf", sound.down(3, 0, 1), 0, sound.down(4));
    craft("a branch names a child of another parent", left, sound.count(left), sound.child(right, 0));
    craft("a branch leads back up to its grandparent", left, 0, sound.down(1));
    return cases;
  }

  const Order order{"x", kLongKey};
  std::string table;
  TreeBytes sound{""};
};

TEST_F(TreeBounds, AWalkStopsAtAPageOutOfPlaceAndAsksForARebuild) {
  for (const auto& [title, crafted] : misplaced()) {
    SCOPED_TRACE(title);
    open_with(crafted);
    const Records seen = walk_while_ordered();
    EXPECT_EQ(std::set(seen.begin(), seen.end()).size(), seen.size());
    EXPECT_LT(seen.size(), size_t{kRecords});
    expect_rebuild_asked();
  }
}

TEST_F(TreeBounds, ASeekNeverMissesAKeyWithoutSaying) {
  for (const auto& [title, crafted] : misplaced()) {
    SCOPED_TRACE(title);
    open_with(crafted);
    int missed = 0;
    for (int i = 0; i < kRecords && call("indexord").integer() == 1; ++i) {
      missed += !call("dbseek", format("k%04d", i)).is_true() && call("indexord").integer() == 1;
    }
    EXPECT_EQ(missed, 0);
    expect_rebuild_asked();
  }
}

// INDEXCHECK() reads every page: the damage shows before any use, which then asks for the rebuild.
TEST_F(TreeBounds, TheIntegrityCheckFindsAPageOutOfPlace) {
  for (const auto& [title, crafted] : misplaced()) {
    SCOPED_TRACE(title);
    open_with(crafted);
    EXPECT_EQ(run("INDEXCHECK()"), "2");
    EXPECT_TRUE(errors.entries.empty());
    EXPECT_EQ(run("DBGOTOP(), INDEXORD()"), "0");
    expect_rebuild_asked();
  }
}

TEST_F(TreeBounds, AppendsStopAtAPageOutOfPlace) {
  for (const auto& [title, crafted] : misplaced()) {
    SCOPED_TRACE(title);
    open_with(crafted);
    for (int i = 0; i < kRecords && call("indexord").integer() == 1; ++i) {
      call("dbappend");
      call("fieldput", 1, format("k%04d", i));
    }
    expect_rebuild_asked();
  }
}

// Equal numbers may stand in either order, so their bounds cannot tell the two places of a page apart: the walk that
// comes to the page again does, forwards and backwards, and so does DBEVAL.
TEST_F(TreeBounds, APageNamedTwiceIsOutOfPlaceAlsoAmongEqualKeys) {
  constexpr int kEqualKeys = 6000;  // three levels of 61 keys a page
  ASSERT_TRUE(use(false));
  for (int i = kRecords; i < kEqualKeys; ++i) call("dbappend");
  run("DBEVAL({|| FIELDPUT(2, 1)})");
  const Order equal{"x", "N"};
  ASSERT_TRUE(build(equal));
  call("dbcloseall");
  table = read_file("t.dbf");
  const TreeBytes built(read_file("x.idx"));
  ASSERT_EQ(built.levels(), 3);
  const uint32_t root = built.root();
  const struct {
    const char* title;
    uint32_t page;
    int child;
    uint32_t named;
  } kCrafts[] = {{"the root names its first child twice", root, 1, built.child(root, 0)},
                 {"two parents name one leaf", built.down(1, 0, 1), 0, built.down(2)},
                 {"two parents name the last leaf", built.down(1), 0, built.down(2, 0, built.count(root))}};
  for (const auto& [title, page, child, named] : kCrafts) {
    SCOPED_TRACE(title);
    TreeBytes crafted = built;
    crafted.set_child(page, child, named);
    for (const char* use_of_it : {"forwards", "backwards", "DBEVAL"}) {
      SCOPED_TRACE(use_of_it);
      open_with(crafted.bytes());
      Records seen;
      if (use_of_it == std::string("DBEVAL")) {
        EXPECT_LT(std::stoi(run("(DBGOTOP(), n := 0, DBEVAL({|| n++}), n)")), kEqualKeys);
      } else {
        seen = use_of_it == std::string("forwards") ? walk_while_ordered() : walk(false);
      }
      EXPECT_EQ(std::set(seen.begin(), seen.end()).size(), seen.size());
      EXPECT_THAT(errors.last().description, testing::HasSubstr("x.idx'"));
      EXPECT_EQ(errors.take(), std::vector{331});
      EXPECT_EQ(run("{INDEXORD(), DBREINDEX()}"), "{0, .T.}");
    }
  }
  verify(equal);
}

// A page that leads back up, used in every way, in a child that may take 20 s and 64 MB more than it holds.
TEST_F(TreeBounds, ACycleCostsNeitherMemoryNorTime) {
  constexpr rlim_t kSeconds = 20;
  TreeBytes crafted = sound;
  crafted.set_child(sound.down(2), 0, sound.down(1));
  open_with(crafted.bytes());
  call("dbcloseall");
  const Outcome outcome = run_in_child(
      [] {
        const rlimit time{kSeconds, kSeconds + 1};
        if (setrlimit(RLIMIT_CPU, &time) != 0 || !limit_memory_growth(size_t{64} << 20)) return 1;
        const ErrorLog log;
        for (const char* use_of_it : {"INDEXCHECK()", "DBGOTOP(), DBSKIP(1000)", "DBGOBOTTOM(), DBSKIP(-1000)",
                                      "DBSEEK('k0399')", "DBSEEK('k0001')"}) {
          use(false);
          call("ordlistadd", "x");
          run(use_of_it);
          std::printf("%s ", run("INDEXORD()").c_str());
          call("dbcloseall");
        }
        for (const ErrorLog::Entry& entry : log.entries) std::printf("%d ", static_cast<int>(entry.number));
        return 0;
      },
      {.timeout_ms = 3 * kSeconds * 1000});
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.out, "1 0 0 0 0 331 331 331 331 ");
}

// The pages that a walk has entered are counted among those of the file, not among those that its header claims.
TEST_F(TreeBounds, AHeaderThatClaimsMorePagesCostsNoMemory) {
  TreeBytes crafted = sound;
  crafted.set_page_count(0xFFFFFFF0);
  write_file("t.dbf", table);
  write_file("x.idx", crafted.bytes());
  const Outcome outcome = run_in_child(
      [] {
        if (!limit_memory_growth(size_t{64} << 20)) return 1;
        const ErrorLog log;
        use(false);
        call("ordlistadd", "x");
        std::printf("%s ", run("{DBSEEK('k0399'), DBGOTOP(), DBSKIP(1000), INDEXORD()}").c_str());
        for (const ErrorLog::Entry& entry : log.entries) std::printf("%d ", static_cast<int>(entry.number));
        return 0;
      },
      {.timeout_ms = 60'000});
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.out, "{.T., .T., 400, 1} 902 ");
}

// Keys sorted by a language's weights stand out of byte order; without the language, only the open warns.
TEST_F(TreeBounds, ATreeSortedForAnotherLanguageIsInPlace) {
  std::string alphabet = "!! ALPHABET\n0 0 0 C\n' ' ' ' ' ' SP\n'k 'K 'k AL\n'K 'K 'k AU\n";
  for (char digit = '0'; digit <= '9'; ++digit) alphabet += format("'%c '%c '%c D\n", digit, digit, digit);
  write_file("small.def", alphabet);
  ASSERT_EQ(run("{LOADLANG(2, 'small.def'), SETLANG(2)}"), "{.T., 0}");
  ASSERT_TRUE(use(false));
  for (call("dbgotop"); !call("eof").is_true(); call("dbskip")) {
    const int i = call("recno").integer() - 1;
    call("fieldput", 1, format(i % 2 ? "K%04d" : "k%04d", i));
  }
  ASSERT_TRUE(build(order));
  call("dbcloseall");
  run("SETLANG(0)");
  ASSERT_TRUE(use(false) && call("ordlistadd", "x").is_true());
  errors.take();
  EXPECT_EQ(run("INDEXCHECK()"), "0");
  const Records seen = walk(true);
  ASSERT_EQ(seen.size(), size_t{kRecords});
  EXPECT_EQ(Records(seen.begin(), seen.begin() + 3), (Records{1, 3, 5}));
  EXPECT_EQ(walk(false), seen);
  EXPECT_TRUE(errors.entries.empty()) << errors.last().description;
}

}  // namespace
}  // namespace dv::test
