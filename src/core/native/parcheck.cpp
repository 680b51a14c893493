#include "core/native/parcheck.h"

#include "core/error/raise.h"

namespace dv {
namespace {

constexpr unsigned kMissingBits = 7;
constexpr unsigned kWrongBits = 24;
constexpr unsigned kResultBits = 480;

ParResult raise(Err number, int index, unsigned flag_word) {
  vgs_rte(number, format("arg # %d", index));
  return static_cast<ParResult>(flag_word & kResultBits);
}

}  // namespace

ParResult refused_argument(Args args, int index, unsigned flag_word) {
  if (index >= args.count()) {
    switch (flag_word & kMissingBits) {
      case kMissingRaises: return raise(Err::missing_argument, index, flag_word);
      case kMissingReturns: return kParReturn;
      default: return kParDefault;
    }
  }
  switch (flag_word & kWrongBits) {
    case kWrongRaises: return raise(Err::argument_type, index, flag_word);
    case kWrongDefaults: return kParDefault;
    case kWrongReturns: return kParReturn;
    default: return kParUse;
  }
}

}  // namespace dv
