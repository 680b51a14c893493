#include <cinttypes>
#include <string>
#include <string_view>

#include "core/trace/dump.h"
#include "core/trace/trace.h"
#include "core/util/format.h"

namespace dv {
namespace {

constexpr size_t kRowSize = 16;
constexpr size_t kGroupSize = 4;
constexpr size_t kParagraphSize = 8 * kRowSize;

void dump_row(std::string_view row) {
  std::string digits;
  for (size_t i = 0; i < kRowSize; ++i) {
    digits += i % kGroupSize == 0 ? "  " : " ";
    digits += i < row.size() ? format("%02x", static_cast<unsigned char>(row[i])) : "  ";
  }
  std::string characters;
  for (char c : row) characters += c >= ' ' && c <= '~' ? c : '.';
  trace("%08" PRIxPTR ":%s  %s\n", reinterpret_cast<uintptr_t>(row.data()), digits.c_str(), characters.c_str());
}

}  // namespace

bool TST_DUMP(const void* bytes, size_t length) {
  if (!bytes || length == 0) {
    trace("\nTST_DUMP: %s received\n", bytes ? "zero length" : "null pointer");
    return false;
  }
  const std::string_view all(static_cast<const char*>(bytes), length);
  for (size_t offset = 0; offset < length; offset += kRowSize) {
    if (offset % kParagraphSize == 0) trace("\n");
    dump_row(all.substr(offset, kRowSize));
  }
  return true;
}

}  // namespace dv
