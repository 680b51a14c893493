// The instance variables of `__StdIo`, from which the standard i/o object of every mode derives.
#pragma once

#include "core/author/value.h"

namespace dv::stdio {

inline constexpr Ivar kDescription{"cdescr"};
inline constexpr Ivar kNewLine{"cscrnewlin"};
inline constexpr Ivar kFont{"ofont"};
inline constexpr Ivar kAcceptText{"cacceptstr"};
inline constexpr Ivar kTypeahead{"itypeahead"};
inline constexpr Ivar kDispBegin{"idispbegin"};  // open DISPBEGINs
inline constexpr Ivar kSavedScreen{"ssavescr"};

inline constexpr Ivar kRow{"nypos"}, kColumn{"nxpos"};
inline constexpr Ivar kMaxRow{"nymax"}, kMaxColumn{"nxmax"};
inline constexpr Ivar kScreenHeight{"nsymax"}, kScreenWidth{"nsxmax"};
inline constexpr Ivar kRowPixels{"irowsizepx"}, kColumnPixels{"icolsizepx"};

// The colour tables are lists of kColorPairs RGB pairs.
constexpr int kColorPairs = 8;
Value initial_colors();  // each pair black and white
inline constexpr Ivar kCurrentColors{"acolorcurr"}, kDefaultColors{"acolordef"}, kSelectedColors{"acolorsele"};
inline constexpr Ivar kColorCount{"icolornum"}, kHasColor{"lcoloravai"}, kIntensity{"lintensity"};

inline constexpr Ivar kGuiCursor{"aguicurs"};
inline constexpr Ivar kDrawRow{"idrawrow"}, kDrawColumn{"idrawcol"};
inline constexpr Ivar kThinLine{"linesize1"}, kThickLine{"linesize2"};

// What `setio` is asked about.
enum IoSetting : int {
  kTerminalInit = 121,
  kEscapeDelay = 122,
  kOutputMap = 123,
  kInputMap = 124,
  kTerminalType = 125,
  kDebuggerKey = 126,
  kBreakKey = 127,
  kTypeaheadSwitch = 128,
};

}  // namespace dv::stdio
