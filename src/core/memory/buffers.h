// Texts in blocks of the tracked allocator, for native code. The caller owns a block and gives it to Mfree.
#pragma once

namespace dv {

// The numbered texts, 1 to 87, that say what an allocation was for. Empty for any other number.
const char* vgs_errmsg(int number);

// A copy of `text`, which may be null, in place of the block `previous`. Null after error 301.
char* vgsStrdup(const char* text, char* previous = nullptr);

// Copies `length` characters of `name`, or all when that is below 1, into a buffer that is made or grown as needed.
char* vgsStrBufCopy(char* buffer, int& capacity, const char* name, int length);

// The first `character` among `count` bytes, or null.
const char* vgs_memchr(const char* bytes, int count, char character);

}  // namespace dv
