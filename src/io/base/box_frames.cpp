#include "io/base/box_frames.h"

#include "io/base/io_startup.h"

namespace dv {
namespace {

constexpr int kFamily = 4;
constexpr std::string_view kFrames[][kFamily] = {
    // Double, single, double across, double down.
    {kDoubleLineBox, kSingleLineBox, "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3", "\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA"},
    // Blocks, half blocks, half blocks at the sides, solid.
    {"\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB", "\xDE\xDF\xDD\xDD\xDD\xDC\xDE\xDE", "\xDE\xDB\xDD\xDD\xDD\xDB\xDE\xDE",
     "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB"},
};

}  // namespace

std::string vgsBoxFrameChars(int number) {
  if (number < 0 || number >= std::ssize(kFrames) * 2 * kFamily) number = 0;
  const int group = number / kFamily;
  const std::string frame(kFrames[group / 2][number % kFamily]);
  return group % 2 == 0 ? frame + vgsBoxFillChar : frame;
}

}  // namespace dv
