#include "db/engine/index/format.h"

#include <algorithm>
#include <cstring>

#include "core/bytes.h"
#include "core/text/text.h"

namespace dv {
namespace {

struct Span {
  size_t offset, size;
};

constexpr size_t kFormatCopy = 512;
constexpr Span kKeyText{82, 430}, kTableName{518, 20}, kCondition{538, 200}, kRemark{738, 30}, kWeights{768, 256};

constexpr size_t kPageOverhead = 8;   // the count and the last child
constexpr size_t kEntryOverhead = 8;  // a child and a record number
constexpr uint32_t kFewestKeysPerPage = 3;
constexpr int kMostLevels = 32;

std::string_view bytes_in(const PageBytes& page, Span span) { return {page.data() + span.offset, span.size}; }

// Hands each field of the prefix to `code`, with its place in the bytes.
template <class Prefix, class Byte, class Code>
void for_each_field(Prefix& p, Byte* bytes, Code code) {
  const auto in_turn = [&](auto&... fields) { ((code(fields, bytes), bytes += sizeof fields), ...); };
  in_turn(p.ucType, p.ucStat, p.ucKeyLen, p.ucKeyDec, p.ucKeyType, p.ucLevels, p.ucFirstPg, p.ucDbfWrCnt, p.usPgSize,
          p.usIdxWrCnt, p.ulKeyCnt, p.ulRootPg, p.ulFreePg, p.ulMaxKeyPg, p.ulHiPg);
}

}  // namespace

uint32_t keys_per_page(size_t key_length) {
  const auto room = static_cast<uint32_t>((kIndexPageSize - kPageOverhead) / (key_length + kEntryOverhead));
  if (room % 2 == 0) return room - 1;
  return room > kFewestKeysPerPage ? room - 2 : room;
}

IndexPrefix IndexPrefix::load(const char* bytes) {
  IndexPrefix prefix;
  for_each_field(prefix, bytes, [&]<class T>(T& field, const char* at) {
    char number[sizeof(T)];
    std::memcpy(number, at, sizeof(T));
    if (prefix.ucStat & kBigEndian) std::ranges::reverse(number);
    field = load_le<T>(number);
  });
  return prefix;
}

void IndexPrefix::store(char* bytes) const {
  for_each_field(*this, bytes, [&](auto field, char* at) {
    store_le(at, field);
    if (ucStat & kBigEndian) std::reverse(at, at + sizeof field);
  });
}

bool IndexPrefix::has_known_key_type() const {
  return std::string_view("CEDIFNL").find(ucKeyType) != std::string::npos;
}

KeyFormat IndexPrefix::key_format() const {
  const KeyType type = ucKeyType == 'E' ? KeyType::text : ucKeyType == 'F' ? KeyType::number : KeyType{ucKeyType};
  return {type, ucKeyLen + 256U * ucKeyDec, ucKeyDec, (ucStat & kDescendingOrder) != 0};
}

bool IndexPrefix::has_same_keys(const IndexPrefix& other) const {
  return ucType == other.ucType && ucStat == other.ucStat && ucKeyLen == other.ucKeyLen && ucKeyDec == other.ucKeyDec &&
         ucKeyType == other.ucKeyType && ulMaxKeyPg == other.ulMaxKeyPg;
}

const char* IndexPrefix::flaw() const {
  if (usPgSize != kIndexPageSize) return "page size";
  const size_t length = key_format().length();
  if (length == 0 || length > kMaxKeyLength) return "key length";
  const bool fits = kPageOverhead + uint64_t{ulMaxKeyPg} * (length + kEntryOverhead) <= kIndexPageSize;
  if (!fits || ulMaxKeyPg < kFewestKeysPerPage || ulMaxKeyPg % 2 == 0) return "number of keys per page";
  if (ulHiPg < kFirstTreePage) return "number of pages";
  if (ulKeyCnt > uint64_t{ulHiPg - kFirstTreePage} * ulMaxKeyPg) return "number of keys";
  if (ucLevels > kMostLevels || (ucLevels == 0 && ulKeyCnt > 0)) return "number of levels";
  return nullptr;
}

void IndexPrefix::forget_tree() {
  ucLevels = 0;
  usIdxWrCnt = 0;
  ulKeyCnt = ulFreePg = 0;
  ulRootPg = ulHiPg = kFirstTreePage;
}

IndexTexts::IndexTexts(std::string_view key, std::string_view condition, std::string_view table_name,
                       std::string_view weights) {
  const auto put = [&](Span span, std::string_view text) { text.copy(page_.data() + span.offset, span.size); };
  page_[kFormatCopy] = kIndexFormat;
  put(kKeyText, key);
  put(kCondition, condition);
  put(kTableName, table_name);
  put(kWeights, weights);
}

const char* IndexTexts::flaw() const {
  if (acKeyExp().empty() || acKeyExp().size() == kKeyText.size) return "key expression";
  return condition().size() == kCondition.size ? "FOR condition" : nullptr;
}

std::string_view IndexTexts::acKeyExp() const { return until_nul(bytes_in(page_, kKeyText)); }
std::string_view IndexTexts::condition() const { return until_nul(bytes_in(page_, kCondition)); }
std::string_view IndexTexts::table_name() const { return until_nul(bytes_in(page_, kTableName)); }
std::string_view IndexTexts::remark() const { return until_nul(bytes_in(page_, kRemark)); }
std::string_view IndexTexts::weights() const { return bytes_in(page_, kWeights); }
char IndexTexts::format_copy() const { return page_[kFormatCopy]; }

}  // namespace dv
