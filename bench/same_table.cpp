#include "same_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace dv::bench {
namespace {

// The places in a header, whose prefix comes before its field descriptors.
enum HeaderOffset : size_t {
  kKind = 0,
  kCount = 4,
  kHeaderLength = 8,
  kRecordLength = 10,
  kReserved = 12,
  kPrefix = 32
};
constexpr char kEndOfFile = 0x1A;

std::string contents(const std::filesystem::path& file) {
  std::ostringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  return std::move(bytes).str();
}

// A 16-bit length that the header gives, or 0 when the file is too short to hold it.
size_t length_at(std::string_view table, size_t offset) {
  if (table.size() < kPrefix) return 0;
  return static_cast<unsigned char>(table[offset]) | size_t{static_cast<unsigned char>(table[offset + 1])} << 8;
}

// A part that is compared: what comes before the date, the count and the lengths after it, the descriptors, and the
// records, which are named by their number.
struct Part {
  const char* name;
  size_t begin, end;
  size_t record_length = 0;
};

// What differs first at `at`, in the part where it lies.
std::string where(const Part& part, size_t at) {
  if (part.record_length > 0)
    return "record " + std::to_string((at - part.begin) / part.record_length + 1) + " differs";
  return std::string(part.name) + " differ at byte " + std::to_string(at);
}

}  // namespace

std::string table_difference(const std::filesystem::path& ours, const std::filesystem::path& peer) {
  const std::string our_bytes = contents(ours), peer_bytes = contents(peer);
  std::string_view mine = our_bytes, theirs = peer_bytes;
  if (theirs.size() == mine.size() + 1 && theirs.back() == kEndOfFile) theirs.remove_suffix(1);
  if (mine.size() != theirs.size()) {
    return "its size is " + std::to_string(theirs.size()) + " bytes, ours " + std::to_string(mine.size());
  }
  const size_t header = std::min(std::max<size_t>(length_at(mine, kHeaderLength), kPrefix), mine.size());
  const Part parts[] = {{"the bytes that give the kind of file", kKind, kKind + 1},
                        {"the record count and lengths", kCount, kReserved},
                        {"the field descriptors", kPrefix, header},
                        {"the records", header, mine.size(), length_at(mine, kRecordLength)}};
  for (const Part& part : parts) {
    const size_t begin = std::min(part.begin, mine.size()), end = std::clamp(part.end, begin, mine.size());
    const auto [at, _] = std::mismatch(mine.begin() + begin, mine.begin() + end, theirs.begin() + begin);
    if (at != mine.begin() + end) return where(part, at - mine.begin());
  }
  return {};
}

}  // namespace dv::bench
