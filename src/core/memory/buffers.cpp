#include "core/memory/buffers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/memory/allocator.h"

namespace dv {
namespace {

constexpr int kPurposeExpression = 44;
constexpr int kPurposeVariable = 51;
constexpr int kFirstCapacity = 20;
constexpr int kCapacityStep = 10;

}  // namespace

char* vgsStrdup(const char* text, char* previous) {
  const std::string copy = text ? text : "";  // the text may lie in the block that is about to move
  void* block = Mrealloc(previous, copy.size() + 1, vgs_errmsg(kPurposeExpression), ERRTYP_RTE);
  return block ? std::strcpy(static_cast<char*>(block), copy.c_str()) : nullptr;
}

char* vgsStrBufCopy(char* buffer, int& capacity, const char* name, int length) {
  const std::string copy = length < 1 ? std::string(name) : std::string(name, length);
  length = static_cast<int>(copy.size());
  if (!buffer) capacity = 0;
  if (length >= capacity) {
    const int next_step = capacity > 0 ? capacity + kCapacityStep : kFirstCapacity;
    capacity = length < next_step ? next_step : length + kCapacityStep;
    buffer = static_cast<char*>(Mrealloc(buffer, capacity, vgs_errmsg(kPurposeVariable)));
  }
  return static_cast<char*>(std::memcpy(buffer, copy.c_str(), copy.size() + 1));
}

const char* vgs_memchr(const char* bytes, int count, char character) {
  return static_cast<const char*>(std::memchr(bytes, character, std::max(count, 0)));
}

}  // namespace dv
