// The .dbv file, which holds the values of V fields. Integers are little-endian.
//
//   header, 32 bytes   "YYYYMMDD" and "hh:mm:ss" of its last write, 0x05, 0x1A, zeros. A new file is empty.
//   a slot             0  4  capacity
//                      4  4  zero
//                      8     the stored bytes
//   a V field          0  4  the slot's offset; 0 for none
//                      4  4  how many bytes are stored
//                      8  1  the kind of value: "C" text, "S" screen, or the writer's own letter
//                      9  1  "Z" when the bytes are packed, else 0x1A
//
// Slots are added at the end, under the memo lock, and never freed. A slot is in the file before a record points at it.
#pragma once

#include <optional>

#include "db/engine/table/state.h"

namespace dv {

// The contents of a V field.
struct DbvReference {
  uint32_t offset = 0;
  uint32_t length = 0;
  char kind = 0;
  bool packed = false;

  static DbvReference load(const char* field);
  void store(char* field) const;
};

// The stored bytes. Nothing after an error.
std::optional<std::string> DbvRead(DbfIdxState& table, const DbvReference& value);

// Replaces a value, and answers the offset of its slot. Nothing after an error.
std::optional<uint32_t> DbvWrite(DbfIdxState& table, const DbvReference& old, std::string_view bytes);

bool DbvWriteHdr(DbfIdxState& table);

}  // namespace dv
