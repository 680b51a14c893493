// A native object of the toolkit held in an xBase value, as the number of its address. Only what the layer handed
// out goes in; a value that holds no number gives null.
#pragma once

#include <cstdint>

#include "core/runtime.h"

class QFont;

namespace dv {

inline Value native_value(const void* pointer) { return static_cast<double>(reinterpret_cast<uintptr_t>(pointer)); }

template <class T>
T* native_pointer(Value value) {
  if (!value.is_numeric()) return nullptr;
  return reinterpret_cast<T*>(static_cast<uintptr_t>(value.number()));
}

// The toolkit font of a `_gFont`, which hands it out through `getinternptr` as `_gColor` does its colour; null for
// anything else.
QFont* toolkit_font(Value font_object);

}  // namespace dv
