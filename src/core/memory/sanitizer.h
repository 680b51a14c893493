// Whether this build runs under AddressSanitizer, which must see every block and record freed to find their misuse:
// the caches that keep freed memory for reuse are off in such a build.
#pragma once

namespace dv {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kUnderAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace dv
