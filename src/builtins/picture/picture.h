// The PICTURE language of TRANSFORM, @..SAY and GET: "@", function letters, a blank and a template; or a template
// alone. What is wrong with a PICTURE is raised as warning 902. `sgflag` says whom the formatting is for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "builtins/picture/say.h"
#include "core/trace/trace.h"

namespace dv {

inline constexpr TraceBits kTracePicture = mask1(0x10);

// What the width after the function letter "S" is written with.
inline constexpr std::string_view kWidthCharacters = "0123456789.+-";

// The bits of PictureOptions::flags.
enum PictureFlag : int {
  kPictureInsertsLiterals = 1,   // @R
  kPictureBlanksUnderscore = 2,  // @_
  kPictureBlanksTilde = 4,       // @~
};

// What the function letters ask of a Get.
struct PictureOptions {
  int scroll_width = 0;   // @S; 0 for none
  bool european = false;  // @E
  bool password = false;  // @P
  int flags = 0;
};

struct ParsedPicture {
  std::string functions;  // as written, without the "@"; a refused letter is kMaskFixed
  std::string pattern;    // the template
  PictureOptions options;
  bool fill = false;  // @F
  bool trim = false;  // @T
};

// Nothing when the PICTURE is rejected.
std::optional<ParsedPicture> syntax_picture(std::string_view picture, Type type, bool warn = true);

enum class PictureResult {
  no_text_form = -1,
  applied = 0,
  not_applied = 1,  // the PICTURE is empty or rejected, or the text is empty: the text is the default one
};

struct PicturedText {
  PictureResult result = PictureResult::not_applied;
  std::string text;
  // For a Get only, apart from the scroll width.
  std::string functions;
  std::string mask;  // as long as the text
  PictureOptions options;
};

PicturedText dvi_picture(Value value, std::string_view picture, bool warn = true);

// TRANSFORM(value, picture).
std::string transformed(Value value, std::string_view picture);

}  // namespace dv
