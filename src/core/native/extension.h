// Services for native functions that a program adds to the runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/author/args.h"
#include "core/util/scope.h"

namespace dv {

// A zeroed block. A failure is fatal when the block is important or develop mode is on, and else answers null.
void* _xalloc(size_t size, bool important);
void _xalloc_free(void* block);

// An extension function makes one on entry: until its end, the store routines act on these arguments.
class [[nodiscard]] NativeCall {
 public:
  explicit NativeCall(Args args);

 private:
  ScopedValue<Args> served_;
};

// They assign to argument `n`, counted from 1, and answer whether they did. When that is an array or object, `path`
// has one subscript for each level, nine at most, down to an element that is neither.
using IndexPath = std::initializer_list<int>;
bool _xstore_char(const char* text, int n, IndexPath path = {});
bool _xstore_charlen(const char* text, size_t length, int n, IndexPath path = {});
bool _xstore_date(const char* yyyymmdd, int n, IndexPath path = {});
bool _xstore_logical(bool state, int n, IndexPath path = {});
bool _xstore_double(double number, int n, IndexPath path = {});
bool _xstore_int(int number, int n, IndexPath path = {});
bool _xstore_long(int32_t number, int n, IndexPath path = {});

}  // namespace dv
