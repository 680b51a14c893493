#include "builtins/number/rounding.h"

#include <algorithm>
#include <cmath>

#include "core/util/format.h"
#include "core/util/powers.h"

namespace dv {
namespace {

// A shade below one half, for halves that binary fractions only just miss.
constexpr double kAlmostHalf = 0x1.ffffffffffffep-2;

// The last call. A rounded value is often printed next, and must then round to itself.
struct {
  int decimals = 0;
  double input = 0;
  double result = 0;
} last;

double nearest_whole(double x) { return vgsTruncToZero(x) + (vgsFracPart(x) > kAlmostHalf ? std::copysign(1, x) : 0); }

double rounded(double x, int decimals) {
  const auto places = static_cast<size_t>(std::abs(int64_t{decimals}));
  const double scale = places < kPowersOfTen.size() ? kPowersOfTen[places] : std::pow(10.0, places);
  if (decimals > 0) return std::isfinite(x * scale) ? nearest_whole(x * scale) / scale : x;
  return std::isfinite(scale) ? nearest_whole(x / scale) * scale : 0;
}

}  // namespace

double vgsTruncToZero(double x) { return std::trunc(x) + 0.0; }  // adding zero drops the sign of a zero

double vgsFracPart(double x) { return std::fabs(x - std::trunc(x)); }

double cc_round(double x, int decimals) {
  if (decimals != last.decimals || (x != last.input && x != last.result)) {
    DV_TRACE(kTraceRounding, "%s/%d cc_round(%f,%d) lastDeci=%d sign=%d iPos=%d\n", SourceLine::here().file_name(),
             __LINE__, x, decimals, last.decimals, x >= 0 ? 1 : -1, x >= 0);
    last = {decimals, x, x == 0 ? 0 : rounded(x, decimals)};
  }
  DV_TRACE(kTraceRounding, "%s/%d cc_round(%f,%d) ret=%f\n", SourceLine::here().file_name(), __LINE__, x, decimals,
           last.result);
  return last.result;
}

int32_t cc_round2int(double x) {
  return std::isnan(x) ? 0 : static_cast<int32_t>(std::clamp<double>(cc_round(x, 0), INT32_MIN, INT32_MAX));
}

}  // namespace dv
