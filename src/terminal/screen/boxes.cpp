#include "terminal/screen/boxes.h"

#include <algorithm>

#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/base/io_startup.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/output.h"

namespace dv {
namespace {

enum FramePiece { kTopLeft, kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft, kFill };

std::string completed(std::string_view frame) {
  if (frame.empty()) return std::string(kFill + 1, ' ');
  std::string pieces(frame);
  if (pieces.size() < kFill) pieces.resize(kFill, frame.back());
  return pieces;
}

CellRect ordered(const CellRect& box) {
  return {std::min(box.top, box.bottom), std::min(box.left, box.right), std::max(box.top, box.bottom),
          std::max(box.left, box.right)};
}

}  // namespace

void DvTui_DrawBox(CellRect box, std::string_view frame) {
  CellWindow& window = require_screen("DRAW BOX");
  const std::string pieces = completed(until_nul(frame));
  const auto draw = [&](FramePiece piece, const CellRect& region) { window.fill(region, mapped_cell(pieces[piece])); };
  box = held_to_screen(ordered(box));
  const auto [top, left, bottom, right] = box;
  if (top == bottom || left == right) {
    draw(top == bottom ? kTop : kLeft, box);
  } else {
    if (pieces.size() > kFill) draw(kFill, box);
    draw(kTop, {top, left, top, right});
    draw(kBottom, {bottom, left, bottom, right});
    draw(kLeft, {top, left, bottom, left});
    draw(kRight, {top, right, bottom, right});
    draw(kTopLeft, {top, left, top, left});
    draw(kTopRight, {top, right, top, right});
    draw(kBottomLeft, {bottom, left, bottom, left});
    draw(kBottomRight, {bottom, right, bottom, right});
  }
  DvTui_refresh();
}

// _T_DISPBOX([nTop], [nLeft], [nBottom], [nRight], [cFrame | nType], [cColours]): leaves the cursor inside the box.
DV_BUILTIN(_t_dispbox) {
  const CellRect limit{0, 0, vgmaxrow(), vgmaxcol()};
  const CellRect box = CellRect{args.integer_or(0, 0), args.integer_or(1, 0), args.integer_or(2, limit.bottom),
                                args.integer_or(3, limit.right)}
                           .within(limit);
  const std::string frame(args.text_or(4, args.integer_or(4, 0) == kDoubleFrameType ? kDoubleLineBox : kSingleLineBox));
  const ScreenUpdate update;
  {
    const ScopedColour colour(args.text_or(5, ""));
    DvTui_DrawBox(box, frame);
  }
  send(std_io(), "setpos", box.top + 1.0, box.left + 1.0);
  return {};
}

}  // namespace dv
