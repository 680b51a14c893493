// The C++ forms of FREAD and FWRITE answer, set FERROR() and leave the file as the functions do.
#include "builtins/file/read_write.h"

#include <gtest/gtest.h>

#include "platform/fault_injection.h"
#include "support/files.h"
#include "support/runtime.h"

namespace dv {
namespace {

using test::read_file;
using test::write_file;

// The answer and FERROR(), then what the buffer holds.
std::string read_by_function(int handle, size_t size) {
  const Var buffer(call("space", static_cast<int>(size)));
  const int answer = call("fread", handle, by_ref(buffer), static_cast<int>(size)).integer();
  return format("%d %d ", answer, call("ferror").integer()) + buffer.string();
}

std::string read_by_cpp_form(int handle, size_t size) {
  std::string buffer(size, ' ');
  const int answer = read_into(handle, buffer);
  return format("%d %d ", answer, call("ferror").integer()) + buffer;
}

// The answer and FERROR(); the fixture adds the errors raised.
std::string write_by_function(int handle, std::string_view bytes) {
  const int answer = call("fwrite", handle, bytes).integer();
  return format("%d %d", answer, call("ferror").integer());
}

std::string write_by_cpp_form(int handle, std::string_view bytes) {
  const int answer = write_from(handle, bytes);
  return format("%d %d", answer, call("ferror").integer());
}

class ReadWrite : public testing::Test {
 protected:
  // The errors raised since the last call.
  std::string raised() {
    std::string numbers;
    for (const int number : errors.take()) numbers += format(" !%d", number);
    return numbers;
  }

  test::TempFolder folder;
  test::ErrorLog errors;
};

// Whole pieces, a short last one, the end of the file, an empty buffer, and a handle that is not open.
TEST_F(ReadWrite, ReadsAsFread) {
  write_file("in.txt", "0123456789abc");
  for (const auto read : {read_by_function, read_by_cpp_form}) {
    const int handle = call("fopen", "in.txt").integer();
    ASSERT_GE(handle, 0);
    EXPECT_EQ(read(handle, 5), "5 0 01234");
    EXPECT_EQ(read(handle, 0), "0 0 ");
    EXPECT_EQ(read(handle, 5), "5 0 56789");
    EXPECT_EQ(read(handle, 5), "3 0 abc  ");
    EXPECT_EQ(read(handle, 5), "0 0      ");
    call("fclose", handle);
    EXPECT_EQ(read(handle, 3), "-1 9    ");
  }
}

// A short read, the end of the file and a handle that is not open leave what the buffer held beyond the bytes read.
TEST_F(ReadWrite, LeavesTheRestOfTheBufferAsFreadDoes) {
  write_file("in.txt", "abcdefg");
  const auto by_function = [](int handle, std::string& buffer) {
    const Var text(call("replicate", buffer, 1));
    const int answer = call("fread", handle, by_ref(text), static_cast<int>(buffer.size())).integer();
    buffer = text.string();
    return answer;
  };
  for (const auto read : std::initializer_list<int (*)(int, std::string&)>{by_function, read_into}) {
    const int handle = call("fopen", "in.txt").integer();
    ASSERT_GE(handle, 0);
    std::string buffer = "#####";
    EXPECT_EQ(read(handle, buffer), 5);
    EXPECT_EQ(buffer, "abcde");
    EXPECT_EQ(read(handle, buffer), 2);
    EXPECT_EQ(buffer, "fgcde");
    EXPECT_EQ(read(handle, buffer), 0);
    EXPECT_EQ(buffer, "fgcde");
    call("fclose", handle);
    EXPECT_EQ(read(handle, buffer), -1);
    EXPECT_EQ(buffer, "fgcde");
  }
}

// What the file gets, an empty text, a handle that is not open, and a disk that fails at once or after half a write.
TEST_F(ReadWrite, WritesAsFwrite) {
  for (const auto write : {write_by_function, write_by_cpp_form}) {
    const int handle = call("fcreate", "out.txt").integer();
    ASSERT_GE(handle, 0);
    const auto written = [&](std::string_view bytes) {
      const std::string answer = write(handle, bytes);
      return answer + raised();
    };
    EXPECT_EQ(written("page\r\n"), "6 0");
    EXPECT_EQ(written(""), "0 0");
    {
      const platform::FaultInjection fault({.operations = platform::kWrites});
      EXPECT_EQ(written("lost"), "-1 28 !104");
    }
    {
      const platform::FaultInjection fault({.operations = platform::kWrites, .effect = platform::FaultEffect::tear});
      EXPECT_EQ(written("torn"), "2 28 !104");
    }
    call("fclose", handle);
    EXPECT_EQ(read_file("out.txt"), "page\r\nto");
    EXPECT_EQ(written("late"), "-1 9 !104");
  }
}

// Their callers keep the answers in C++ and hold no scope of temporaries, so the forms leave none behind, whether
// they succeed or fail.
TEST_F(ReadWrite, LeavesNoTemporariesBehind) {
  write_file("in.txt", "0123456789");
  const int handle = call("fopen", "in.txt", 2).integer();
  ASSERT_GE(handle, 0);
  const int before = tmpvar_cnt;
  std::string buffer(4, ' ');
  EXPECT_EQ(read_into(handle, buffer), 4);
  EXPECT_EQ(write_from(handle, "ab"), 2);
  std::string none;
  EXPECT_EQ(read_into(handle, none), 0);
  call("fclose", handle);
  EXPECT_EQ(read_into(handle, buffer), -1);
  EXPECT_EQ(write_from(handle, "ab"), -1);
  EXPECT_EQ(tmpvar_cnt, before);
  EXPECT_EQ(read_file("in.txt"), "0123ab6789");
  (void)raised();
}

}  // namespace
}  // namespace dv
