// The saved-region stream: one rectangle of a screen as bytes, behind a header of 58 characters, which screen files
// hold:
//
//   offset  length  content
//        0       7  "---img="
//        7       8  total length of header and picture, decimal, zero-padded
//       15       1  blank
//       16       3  "500", the format mark
//       19       1  blank
//       20       3  "058", the header length
//       23       1  blank
//       24       6  the picture format, blank-padded in front: PNG, BMP, XBM, XPM, PNM, JPEG or GIF
//       30       5  " rec="
//       35      19  x, y, width and height, four digits each, divided by commas
//       54       4  " ---"
//       58          the picture's bytes in that format
//
// A stream may also be the picture's bytes alone.
#pragma once

#include <QByteArray>
#include <QRect>
#include <optional>
#include <string>

namespace dv::region_stream {

inline constexpr int kHeaderLength = 58;
inline constexpr int kFormatMark = 500;

// The format of a writer's number (its absolute value): 1 PNG ... 7 GIF; any other PNG.
const char* format_named(int number);

// Empty when a number does not fit its field.
std::optional<std::string> header(int total, const char* format, const QRect& rect);

struct Header {
  int total = 0;
  int header_length = 0;
  QRect rect;
};
// The header at the front of the bytes, when there is one that the bytes bear out.
std::optional<Header> read_header(const QByteArray& bytes);

}  // namespace dv::region_stream
