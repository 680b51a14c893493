// `_bMessageBoxx`, the message box of the basic mode. It keeps every setting of a box, also those that only the boxes
// of other modes, its subclasses, can show.
#pragma once

#include <string>
#include <string_view>

#include "core/author/class.h"

namespace dv::message_box {

inline constexpr Ivar kText{"ctext"};  // lines are divided by line feeds
inline constexpr Ivar kTitle{"ctitle"};
inline constexpr Ivar kButtons{"abutton"};  // at most three texts
inline constexpr Ivar kColors{"acolor"};    // an RGB pair list
inline constexpr Ivar kFrame{"cbox"}, kImage{"cimage"}, kIconType{"nicontype"};
inline constexpr Ivar kTimeout{"ntimeout"}, kUsesSubWindow{"lsubwinter"};

inline constexpr Ivar kLocalData{"alocaldata"};
inline constexpr Place kHasMoveKeys{kLocalData, 1};
inline constexpr Place kMoveKeys{kLocalData,
                                 2};  // of {key, MoveDirection, step}; steps to the left and up are negative
inline constexpr Place kBottomCaption{kLocalData, 3}, kRightCaption{kLocalData, 4};

enum MoveDirection : int { kMoveLeft, kMoveRight, kMoveUp, kMoveDown, kMoveToTop, kMoveToBottom };

enum BoxType : int { kInfoBox = 1, kWarningBox = 2, kErrorBox = 4, kQuestionBox = 8, kTextBox = 16, kImageBox = 32 };

// What `show` answers for the first button. It doubles with each further one.
constexpr int kFirstButtonFlag = 8192;

// For an `init`: the colours of a global setting, the default frame, and no move keys.
void set_default_looks(Value box, int color_setting);

}  // namespace dv::message_box
