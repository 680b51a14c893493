// The .dbt file, which holds the texts of M fields in blocks of 512 bytes.
//
//   block 0    4 bytes, little-endian: the next free block. A new file is just these, holding 1.
//   a memo     its text and a 0x1A, from the start of a block on. The field holds that block's number in ten digits.
//              A text that holds a 0x1A would end there, for us and for every other reader, and so is refused.
//
// Blocks are never given back: a memo that outgrows its blocks moves to the end. New blocks are taken under the memo
// lock, from the header's number where it lies no more than a memo's length past the end of the file, else from the
// end, so that a damaged header can neither cost a memo nor make a file of terabytes. A memo is in the file before any
// record points at it. Readers take no lock.
//
// A file that was cut short shows in the memos that lost their end byte: they run into the end of the file or, once
// new memos lie behind the cut, into the zeros of the gap. Such a memo owns no blocks.
#pragma once

#include <optional>

#include "db/engine/table/state.h"

namespace dv {

constexpr size_t kMemoBlockSize = 512;
// The longest text that a memo holds: with its end byte it fills whole blocks up to a little under 2 MB.
constexpr size_t kLongestMemo = 2'000'000 / kMemoBlockSize * kMemoBlockSize - 1;
constexpr uint32_t kNoMemo = 0;
// What the bytes of a field that names no block are read as: an error, unlike kNoMemo. No memo starts there.
constexpr uint32_t kNoBlock = UINT32_MAX;
inline constexpr std::string_view kEmptyDbt{"\1\0\0\0", 4};

// The block number in the bytes of an M field, and back. Blanks, and 0, are kNoMemo.
uint32_t load_memo_block(const char* field);
void store_memo_block(char* field, uint32_t block);

struct MemoText {
  std::string text;
  bool whole = false;  // if not, an error was raised, and the text is what is left of a memo that was cut short
};
MemoText dbt_read(DbfIdxState& table, uint32_t block);

// Replaces the memo at `block`, and answers where it starts now. Nothing after an error, which a text holding a 0x1A
// is, and then the file is as it was.
std::optional<uint32_t> dbt_write(DbfIdxState& table, uint32_t block, std::string_view text);

}  // namespace dv
