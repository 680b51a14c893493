#include <shapefil.h>

#include "db/engine/lock/lock_map.h"
#include "db/engine/support/table_test.h"
#include "db/engine/table/addressing.h"
#include "db/engine/table/header.h"

namespace dv::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using Format = TableTest;

TEST_F(Format, EveryByteOfATable) {
  make("t", R"({{"text","C",300,0}, {"m","M",10,0}, {"i","4",4,0}})");
  std::string header = read_file("t.dbf");
  EXPECT_EQ(header[1] + 1900, vgs_curyear());
  header.replace(1, 3, "ymd");
  const auto descriptor = [](std::string name, char type, char length, char decimals) {
    name.resize(11);
    return name + type + std::string(4, '\0') + length + decimals + std::string(14, '\0');
  };
  EXPECT_EQ(header, "\xA3ymd\0\0\0\0\x81\0\x3B\1"s + std::string(19, '\0') + "\1" + descriptor("TEXT", 'C', 44, 1) +
                        descriptor("M", 'M', 10, 0) + descriptor("I", '4', 4, 0) + "\r");
  EXPECT_EQ(read_file("t.dbt"), "\1\0\0\0"s);
}

TEST_F(Format, EveryByteOfARecord) {
  make("t",
       R"({{"c","C",3,0}, {"n","N",6,2}, {"f","F",6,0}, {"d","D",8,0}, {"l","L",1,0}, {"s","2",2,0}, {"x","8",8,0},)"
       R"( {"v","V",10,0}})",
       R"({{"a", -1.006, 1234.5678, CTOD("03/05/2014"), .T., -2, 1.0, "hello"}, {}})");
  const std::string file = read_file("t.dbf");
  EXPECT_EQ(file.substr(load_le<uint16_t>(&file[8])),
            " a   -1.011234.620140305T\xFE\xFF\0\0\0\0\0\0\xF0\x3F \0\0\0\5\0\0\0C\x1A"s + std::string(25, ' ') +
                std::string(20, '\0'));
  EXPECT_EQ(read_file("t.dbv").substr(16), "\5\x1A"s + std::string(14, '\0') + "\5\0\0\0\0\0\0\0hello"s);
}

TEST_F(Format, ShapelibReadsWhatWeWrite) {
  make("t", R"({{"name","C",12,0}, {"price","N",9,3}, {"count","N",5,0}, {"day","D",8,0}, {"ok","L",1,0}})",
       R"({{"plum", -12.3456, 42, CTOD("12/31/1999"), .T.}, {"greengage", 0.5, -7, CTOD("02/29/2024"), .F.}})");
  DBFHandle file = DBFOpen("t.dbf", "rb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(DBFGetRecordCount(file), 2);
  std::string seen;
  for (int record = 0; record < 2; ++record) {
    seen += format("%g|%d|", DBFReadDoubleAttribute(file, record, 1), DBFReadIntegerAttribute(file, record, 2));
    for (const int field : {0, 3, 4}) seen += DBFReadStringAttribute(file, record, field) + "|"s;
  }
  DBFClose(file);
  EXPECT_EQ(seen, "-12.346|42|plum|19991231|T|0.5|-7|greengage|20240229|F|");
}

TEST_F(Format, WeReadAndExtendWhatShapelibWrites) {
  DBFHandle file = DBFCreate("s.dbf");
  DBFAddField(file, "Name", FTString, 8, 0);
  DBFAddField(file, "price", FTDouble, 9, 2);
  DBFAddField(file, "ok", FTLogical, 1, 0);
  DBFAddNativeFieldType(file, "day", 'D', 8, 0);
  DBFWriteStringAttribute(file, 0, 0, "quince");
  DBFWriteDoubleAttribute(file, 0, 1, -1234.5);
  DBFWriteLogicalAttribute(file, 0, 2, 'T');
  DBFWriteIntegerAttribute(file, 0, 3, 20010203);
  DBFWriteStringAttribute(file, 1, 0, "gone");
  DBFMarkRecordDeleted(file, 1, 1);
  DBFClose(file);

  ASSERT_TRUE(use("s"));
  EXPECT_EQ(run("{TRIM(name), FIELDPOS('PRICE')}"), R"({"quince", 2})");
  fill(R"({{"ours", 1}})");
  EXPECT_EQ(rows(), R"({"quince", -1234.5, .T., d:20010203}{"gone", 0, .F., d:        }*{"ours", 1, .F., d:        })");
}

TEST_F(Format, AMemoMovesOnlyWhenItOutgrowsItsBlocks) {
  create("t", R"({{"m","M",10,0}})");
  call("dbappend");
  const auto block_after = [](size_t length) {
    call("fieldput", 1, std::string(length, 'x'));
    const std::string field = state().pucRec.substr(1);
    call("dbcommit", true);
    EXPECT_EQ(call("fieldget", 1).text().size(), length);
    return field;
  };
  EXPECT_EQ(block_after(0), "          ");
  EXPECT_EQ(block_after(511), "         1");
  EXPECT_EQ(block_after(0), "         1");
  EXPECT_EQ(block_after(511), "         1");
  EXPECT_EQ(block_after(512), "         2");
  EXPECT_EQ(block_after(70000), "         4");
  EXPECT_EQ(load_le<uint32_t>(read_file("t.dbt").data()), 4U + 137);

  // The longest memo is as long as the error says.
  EXPECT_TRUE(call("fieldput", 1, std::string(1'999'872, 'y')).is_nil());
  EXPECT_THAT(errors.last().description, HasSubstr("memo content exceeds 1999871 bytes"));
  EXPECT_THAT(errors.take(), ElementsAre(301));
  EXPECT_EQ(call("fieldget", 1).text().size(), 70000U);
  call("fieldput", 1, std::string(1'999'871, 'y'));
  EXPECT_THAT(errors.take(), ElementsAre());
  EXPECT_EQ(call("fieldget", 1).text().size(), 1'999'871U);
}

// Every byte value: a memo reads back as it was written, here and in another program, or the write is refused and
// the memo stays as it was. The memo file ends a memo at byte 26, and a memo cannot keep byte 0.
TEST_F(Format, AMemoKeepsEveryByteOrRefusesTheText) {
  std::string bytes, kept;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  for (const char byte : bytes) {
    if (byte != '\0' && byte != '\x1A') kept += byte;
  }
  const struct {
    std::string text;
    int error;
  } cases[] = {
      {bytes, 205},
      {kept, 0},
      {kept + kept + kept, 0},  // across the ends of blocks
      {"before\x1A"
       "after",
       205},
      {std::string(600, 'x') + '\x1A', 205},
      {"\0"s, 205},
      {"after a zero\0"s, 205},
  };
  create("t", R"({{"m","M",10,0}})");
  std::string expected;
  for (const auto& [text, error] : cases) {
    call("dbappend");
    call("fieldput", 1, "old");
    call("dbcommit");
    call("fieldput", 1, text);
    if (error != 0) {
      EXPECT_THAT(errors.take(), ElementsAre(error)) << show(text);
    }
    expected += (error == 0 ? text : "old") + '\n';
  }
  close();

  ASSERT_TRUE(use("t"));
  std::string read;
  for (call("dbgotop"); !call("eof").is_true(); call("dbskip")) read += call("fieldget", 1).string() + '\n';
  EXPECT_EQ(read, expected);
  close();
  const Outcome outside =
      run_program("/usr/bin/python3", {"-c",
                                       "import sys, dbfread\nfor r in dbfread.DBF('t.dbf', encoding='latin-1'): "
                                       "sys.stdout.buffer.write(r['M'].encode('latin-1') + b'\\n')"});
  EXPECT_EQ(outside.err, "");
  EXPECT_EQ(outside.out, expected);
}

TEST_F(Format, AVariableValueKeepsItsSlotWhileItFits) {
  create("t", R"({{"v","V",10,0}})");
  call("dbappend");
  const auto offset_after = [](const std::string& text, const char* options = "C") {
    ask("fieldput", 1, text, options);
    call("dbcommit", true);
    EXPECT_EQ(call("fieldget", 1).string(), text);
    return load_le<uint32_t>(&state().pucRec[1]);
  };
  EXPECT_EQ(offset_after("0123456789"), 32U);
  EXPECT_EQ(offset_after("012"), 32U);
  EXPECT_EQ(offset_after("012345678"), 32U);
  EXPECT_EQ(offset_after("0123456789a"), 50U);
  offset_after("\xEF\xEF\x01\xF4\x09z");
  offset_after(std::string(5000, 'z'), "CZ");
  EXPECT_EQ(state().pucRec.substr(9), "CZ");
  EXPECT_LT(read_file("t.dbv").size(), 1000U);
}

TEST_F(Format, TheWriteCounterStepsOverZeroAndOne) {
  create("t", R"({{"c","C",1,0}})");
  for (const auto& [pending, counter] : {std::pair{2, 3}, {254, 3}, {247, 250}, {6, 2}}) {
    diWriteCounter(pending, state());
    EXPECT_EQ(diWriteCounter(kSettleIfPending, state()), counter);
    EXPECT_EQ(load_le<uint8_t>(&read_file("t.dbf")[31]), counter);
  }
  diWriteCounter(255, state());
  EXPECT_EQ(diWriteCounter(kCountWrite, state()), 2);
}

// The room is worked out again whenever what it depends on has changed since it was last asked.
TEST_F(Format, TheRoomBelowTwoGigabytesFollowsTheLockSchemeAndTheSizes) {
  create("t", R"({{"c","C",99,0}})");
  DbfIdxState& table = state();
  const ScopedValue mode(table.iLockMode, kNewLockMode);
  const ScopedValue header(table.usHdrLen, uint16_t{65}), size(table.usRecSize, uint16_t{100});
  EXPECT_EQ(diMaxRecCount(table), (0x7FFFF7CEU - 65 - 5) / 101);
  table.usRecSize = 200;
  EXPECT_EQ(diMaxRecCount(table), (0x7FFFF7CEU - 65 - 5) / 201);
  table.usHdrLen = 97;
  EXPECT_EQ(diMaxRecCount(table), (0x7FFFF7CEU - 97 - 5) / 201);
  table.iLockMode = kOldLockMode;
  EXPECT_EQ(diMaxRecCount(table), (0x7FFFFFFFU - 2057 - 97) / 200);
}

TEST_F(Format, RecordsGoOnInSegmentsAboveTwoGigabytes) {
  create("t", R"({{"c","C",60000,0}})");
  const uint32_t below = diMaxRecCount(state()), per_segment = diMaxRecCountLarge(state());
  EXPECT_EQ(below, (0x7FFFF7CEU - 65 - 5) / 60002);
  close();
  std::string count(4, '\0');
  store_le(count.data(), below);
  patch("t.dbf", 4, count);
  ASSERT_TRUE(platform::File::open("t.dbf", {platform::Access::write})->truncate(65 + int64_t{below} * 60001));

  ASSERT_TRUE(use("t", Use::shared));
  EXPECT_EQ(ask("append"), ".F.");
  EXPECT_THAT(errors.take(), ElementsAre(901, 104));

  flags.large_file = true;
  fill(R"({{"above"}})");
  EXPECT_EQ(diRecordPosRlockX(state(), below + 1), 0xFFFFFFFD);
  EXPECT_EQ(diRecordPos(state(), below + per_segment + 1), 0xFFFFFFFF);
  EXPECT_EQ(records_within(state(), int64_t{0xFFFFFFFF} + 60001), below + per_segment + 1);
  close();
  char bytes[6];
  ASSERT_TRUE(platform::File::open("t.dbf")->read_at(0x80000000, bytes, sizeof bytes).moved(sizeof bytes));
  EXPECT_EQ(std::string(bytes, sizeof bytes), " above");

  ASSERT_TRUE(use("t"));
  EXPECT_EQ(run("{DBGOBOTTOM(), TRIM(c)}[2]"), R"("above")");
  close();
  flags.large_file = false;
  EXPECT_FALSE(use("t"));
  EXPECT_THAT(errors.take(), ElementsAre(348));
}

}  // namespace
}  // namespace dv::test
