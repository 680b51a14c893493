#include <filesystem>

#include "db/builtins/support/command_test.h"

namespace dv {
namespace {

class TextTable : public test::CommandTest {
 protected:
  // All that a reader delivers; `scope` is its FOR, WHILE, NEXT and RECORD.
  static std::string read(const std::string& text, const std::string& structure, const std::string& delimiter,
                          const std::string& scope = "") {
    test::write_file("in.txt", text);
    const Value reader = snapshot(exp_eval("ASCIRDDNEW('in', " + structure + ", '" + delimiter + "'" + scope + ")"));
    std::string shown;
    for (bool more = get(reader, "used").is_true() && !get(reader, "eof").is_true(); more;
         more = send(reader, "skip").is_true()) {
      const Value record = make_array();
      while (!send(reader, "fieldget", record.size() + 1).is_nil()) {
        record.append(send(reader, "fieldget", record.size() + 1));
      }
      shown += test::show(record);
    }
    send(reader, "close");
    return shown;
  }
};

TEST_F(TextTable, CutsLinesByFormat) {
  const std::string two = "{{'a', 'c', 2, 0}, {'b', 'C', 2, 0}}";
  const std::string mixed = "{{'c', 'C', 8, 0}, {'n', 'N', 6, 1}, {'d', 'D', 8, 0}, {'l', 'L', 1, 0}}";
  const struct {
    std::string text, structure, delimiter, records;
  } cases[] = {
      {"", two, "", ""},
      {"abc\r\r\nabcdef\n\nlast", two, "-SDF-", R"({"ab", "c "}{"ab", "cd"}{"  ", "  "}{"la", "st"})"},
      {"ab\r\n\x1A", two, "", R"({"ab", "  "}{"  ", "  "})"},
      {"ab \t cd\nabcd ef\nx", two, "   ", R"({"ab", "cd"}{"ab", "cd"}{"x ", "  "})"},
      {"[abc]x;d\n;e", two, "[];", R"({"ab", "d "}{"  ", "e "})"},
      {"\"Smith, J\",12.5,19991231,T", mixed, "\"", R"({"Smith, J", 12.5, d:19991231, .T.})"},
      {"  Smith,\"7\",12/31/99,t", mixed, "\"", R"({"Smith   ", 0, d:19991231, .F.})"},
      {"\"a\"\"b\",1e2", mixed, "\"", R"({"a       ", 100, d:        , .F.})"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text, c.structure, c.delimiter), c.records) << c.text;
}

TEST_F(TextTable, AnOverlongLineGoesOnAsTheNextRecord) {
  constexpr size_t kLongest = 2 + 2 + 1023;
  std::string text, expected;
  for (int i = 0; i < 200; ++i) {  // far more than one read takes in
    text += "a" + std::string(kLongest - 2, '.') + "\nb" + std::string(kLongest - 1, '.') + "c\n";
    expected += R"({"a"}{"b"}{"c"})";
  }
  EXPECT_EQ(read(text, "{{'a', 'C', 1, 0}}", ""), expected);
}

TEST_F(TextTable, DeliversOnlyItsScope) {
  const std::pair<const char*, const char*> cases[] = {
      {", {|| n != 2}, NIL, 3", "{1}{3}"},
      {", NIL, {|| n < 4}", "{1}{2}{3}"},
      {", {|| .F.}, NIL, 1, 5", "{5}"},
      {", {|| n < 3 .OR. DBCLOSEAREA()}", "{1}{2}"},
  };
  for (const auto& [scope, records] : cases) {
    EXPECT_EQ(read("1\n2\n3\n4\n5\n6\n", "{{'n', 'N', 1, 0}}", "", scope), records) << scope;
  }
}

TEST_F(TextTable, AReadErrorIsReportedOnceAndEndsTheFile) {
  std::filesystem::create_symlink("/proc/self/mem", "in.txt");  // it opens, but its start cannot be read
  const Value reader = snapshot(exp_eval("ASCIRDDNEW('in', {{'a', 'C', 2, 0}})"));
  EXPECT_EQ(test::show(array_of(get(reader, "eof"), send(reader, "skip"))), "{.T., 0}");
  EXPECT_EQ(errors.take(), std::vector{103});
  send(reader, "close");

  create("t", "{{'a', 'C', 2, 0}}");
  EXPECT_EQ(run("{__DBAPPSDF('in'), LASTREC()}"), "{.F., 0}");
  EXPECT_EQ(errors.take(), std::vector{103});
}

TEST_F(TextTable, RefusesBadStructures) {
  const std::pair<const char*, int> cases[] = {
      {"{{'a', 'C', 1}}", 312},     {"{{'a', ' ', 1, 0}}", 313},
      {"{{'a', 'N', 21, 0}}", 320}, {"{{'a', 'C', 65536, 0}}", 320},
      {"{{'a', 'M', 10, 0}}", 317}, {"{{'a', 'C', 40000, 0}, {'b', 'C', 40000, 0}}", 320},
  };
  for (const auto& [structure, error] : cases) {
    EXPECT_EQ(read("1\n", structure, ""), "") << structure;
    EXPECT_EQ(errors.take(), std::vector{error}) << structure;
    EXPECT_EQ(run("DBFUSED('numbers')"), "{}");
  }
}

}  // namespace
}  // namespace dv
