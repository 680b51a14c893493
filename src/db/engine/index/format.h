// The index file: one order of one table, as a B-tree in pages of 1024 bytes. Other programs read and write it, so
// every byte is fixed. Numbers are little-endian, or big-endian throughout where the status says so.
//
//   page 0, prefix      0   1  "R"
//                       1   1  status: IndexStatus
//                       2   2  C keys: their length, always little-endian. Others: display width, decimals
//                       4   1  key type: C, D, N, I or L
//                       5   1  levels of the tree; 0 while it is empty
//                       6   1  first page of the tree: 1
//                       7   1  the table's write counter when the two were last in step
//                       8   2  page size
//                      10   2  count of page writes
//                      12  20  keys, root page, first free page, M = most keys in a page, pages in the file
//   page 0, texts      82 430  key expression, terminated
//                     512   1  "R"
//                     518  20  the table's file name, padded with NUL
//                     538 200  FOR condition, terminated
//                     768 256  the collation weights of C keys; zeros without a language
//   a tree page         0   4  n, the keys in it
//                       4      M + 1 child pages, zero in a leaf; child i holds what sorts between keys i - 1 and i
//                  4M + 8      M record numbers
//                  8M + 8      M keys: the text, a 32-bit day or integer, a double, or one byte 0 or 1
//   a free page         0   4  the next free page, or 0
//
// Invariants: bytes not in use are zero. Every entry, in a branch too, is the key of one record, and each record that
// meets the FOR condition has one, also in a UNIQUE order. Entries ascend by key and then by record number; a
// descending order is the exact reverse. All leaves are on one level. M is odd, and a page other than the root has M /
// 2 keys or more. Each page is in the tree or in the free chain.
//
// Locks: the file has none that guard its contents. Those of a shared table are read under the table's internal read
// lock and changed under its write lock, each time starting from a prefix read under that lock, and a change ends with
// writing the prefix. For an exclusive table the prefix is written at commit and close, so after a crash the file is
// usually longer than it says. A file that ends inside a page was left by a change that stopped half-way, and is
// rebuilt before it can be used again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "db/engine/index/key.h"

namespace dv {

constexpr size_t kIndexPageSize = 1024;
constexpr size_t kIndexPrefixSize = 32;
constexpr uint32_t kFirstTreePage = 1;
constexpr size_t kMaxKeyText = 429;
constexpr size_t kMaxForText = 198;
constexpr char kIndexFormat = 'R';

using PageBytes = std::array<char, kIndexPageSize>;

enum IndexStatus : uint8_t {
  kUniqueOrder = 0x01,
  kDescendingOrder = 0x02,
  kPortableDoubles = 0x40,  // N keys are little-endian even in a big-endian file
  kBigEndian = 0x80,
};

// M, for a new index.
uint32_t keys_per_page(size_t key_length);

struct IndexPrefix {
  char ucType = kIndexFormat;
  uint8_t ucStat = 0;
  uint8_t ucKeyLen = 0, ucKeyDec = 0;
  char ucKeyType = 0;
  uint8_t ucLevels = 0;
  uint8_t ucFirstPg = kFirstTreePage;
  uint8_t ucDbfWrCnt = 0;
  uint16_t usPgSize = kIndexPageSize;
  uint16_t usIdxWrCnt = 0;
  uint32_t ulKeyCnt = 0;
  uint32_t ulRootPg = kFirstTreePage;
  uint32_t ulFreePg = 0;
  uint32_t ulMaxKeyPg = 0;
  uint32_t ulHiPg = kFirstTreePage;

  // Both take kIndexPrefixSize bytes in the file's byte order.
  static IndexPrefix load(const char* bytes);
  void store(char* bytes) const;

  bool operator==(const IndexPrefix&) const = default;

  bool has_known_key_type() const;
  KeyFormat key_format() const;
  bool has_same_keys(const IndexPrefix& other) const;
  // What no index can have, or null. Nothing may be computed from a prefix that has a flaw.
  const char* flaw() const;

  void forget_tree();
};

// Page 0 behind the prefix.
class IndexTexts {
 public:
  IndexTexts() = default;
  explicit IndexTexts(const PageBytes& page) : page_(page) {}
  // Of a new index. The texts fit; `weights` may be empty.
  IndexTexts(std::string_view key, std::string_view condition, std::string_view table_name, std::string_view weights);

  const PageBytes& page() const { return page_; }
  const char* flaw() const;

  std::string_view acKeyExp() const;
  std::string_view condition() const;
  std::string_view table_name() const;
  std::string_view remark() const;
  std::string_view weights() const;
  char format_copy() const;

 private:
  PageBytes page_{};
};

}  // namespace dv
