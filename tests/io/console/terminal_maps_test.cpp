#include "io/console/maps/terminal_maps.h"

#include <gtest/gtest.h>

#include "io/console/maps/map_file.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv::test {
namespace {

class TerminalMaps : public testing::Test {
 protected:
  ~TerminalMaps() override {  // back to no maps
    call("scrinmap", "");
    call("scroutmap", "");
  }

  bool load(Name function, std::string_view text) {
    write_file(path_, text);
    return call(function, path_, "xterm").is_true();
  }

  TempFolder folder_;
  std::string path_ = folder_.path() + "/map.def";
};

TEST_F(TerminalMaps, LoadOnlyTheFirstSectionThatNamesTheTerminal) {
  EXPECT_TRUE(load("scrinmap",
                   ":XTERM\n nonsense\n"
                   ":vt100|xterm|  # goes on\nvt220\n"
                   " 1-26 : * + -64\r\n\t400-402:*\n\n 2000:5\n 2000:6\n 9-3:7\n"
                   ":ANY_TERM\n 65:66\n"));
  const std::pair<int, int> kCases[] = {{1, -63}, {26, -38}, {27, 27}, {65, 65}, {401, 401}, {2000, 5}, {1026, 0}};
  for (const auto& [raw, inkey] : kCases) EXPECT_EQ(__scrinmap[raw], inkey) << raw;

  const Held unused, path, terminal;
  call("termtype", by_ref(unused), by_ref(unused), by_ref(path), by_ref(terminal));
  EXPECT_EQ(path.string() + " " + terminal.string(), path_ + " xterm");
}

TEST_F(TerminalMaps, KeepTheWholePathOfTheirFile) {
  path_ = folder_.path() + "/" + std::string(200, 'd') + "/" + std::string(200, 'e') + "/map.def";
  ASSERT_TRUE(load("scroutmap", ":xterm\n 65:97\n"));
  const Held path, terminal;
  call("termtype", by_ref(path), by_ref(terminal));
  EXPECT_EQ(path.string(), path_);
  EXPECT_EQ(__scroutmap[65], 97U);
}

TEST_F(TerminalMaps, GiveCharactersAttributes) {
  EXPECT_TRUE(load("scroutmap", ":xterm\n 176-178:35 2\n 65:97\n 250-255:*+10 3\n 48-49:* 256\n"));
  const std::pair<int, uint32_t> kCases[] = {{177, 0x40023}, {65, 97}, {66, 66}, {255, 0x130009}, {49, 305}};
  for (const auto& [byte, cell] : kCases) EXPECT_EQ(__scroutmap[byte], cell) << byte;
}

TEST_F(TerminalMaps, StayWhenAFileIsMissingAndGoWithAnEmptyName) {
  ASSERT_TRUE(load("scrinmap", ":xterm\n 65:66\n"));
  EXPECT_FALSE(call("scrinmap", folder_.path() + "/absent").is_true());
  EXPECT_EQ(__scrinmap[65], 66);
  EXPECT_TRUE(call("scrinmap", "").is_true());
  EXPECT_FALSE(call("scrinmap").is_true());
  EXPECT_EQ(__scrinmap[65], 65);
}

TEST_F(TerminalMaps, RefuseCodesThatHaveNoPlace) {
  ErrorLog errors;
  EXPECT_FALSE(load("scroutmap", ":xterm\n 256:1\n"));
  EXPECT_FALSE(load("scrinmap", ":xterm\n -1-3:1\n"));
  EXPECT_TRUE(load("scrinmap", ":xterm\n 2000-2511:1\n"));
  EXPECT_FALSE(load("scrinmap", ":xterm\n 2000-2147483647:1\n"));
  EXPECT_EQ(errors.take(), std::vector({328, 328, 328}));
}

TEST(MapFile, NamesTheFaultyLine) {
  const std::pair<const char*, int> kCases[] = {
      {" 1:2\n", 1}, {":other\n\nword\n", 3}, {":t\n 1 2\n", 2}, {":t\n 1:2\n 1:-2\n", 3}, {":other\n 1 2\n", 0}};
  for (const auto& [text, line] : kCases) {
    EXPECT_EQ(read_map_section(text, "t", [](const MapLine&) { return true; }).faulty_line, line) << text;
  }
}

TEST(MapFile, ReadsLinesOfAnyLength) {
  const std::string comment = "# " + std::string(2000, 'x');
  const std::string text = ":" + std::string(1500, 'o') + "|t\n 1:2 " + comment + "\n" + comment + "\n 3:4\n";
  std::vector<int32_t> codes;
  const MapReading reading = read_map_section(text, "t", [&](const MapLine& line) {
    codes.push_back(line.first);
    return true;
  });
  EXPECT_TRUE(reading.section_found);
  EXPECT_EQ(reading.faulty_line, 0);
  EXPECT_EQ(codes, std::vector<int32_t>({1, 3}));
}

}  // namespace
}  // namespace dv::test
