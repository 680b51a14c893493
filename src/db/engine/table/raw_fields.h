#pragma once

namespace dv {

// While above 0, fields are read without code-page conversion.
inline int vgsReadFieldRaw = 0;

}  // namespace dv
