// The state of `_StatusBar` and `_StatBarItem`. They draw nothing; the subclasses that do read the same positions.
#pragma once

#include "core/author/class.h"

namespace dv {

inline constexpr Ivar kClassData{"classdata"};

// A bar has any number of user items, and at most one of each other type.
enum StatusItemType : int { kUserItem = 0, kMessageItem = 1, kInsertModeItem = 2, kClockItem = 3, kLastItemType = 5 };

constexpr int kClockWidth = 8;  // "hh:mm:ss"

// Stores the seconds of the ASSIGN of `timeout` as the time of day at which they end.
inline void note_expiry(Method& m, Place expiry) { expiry.in(m.self) = call("seconds") + m.args[1]; }

namespace status_bar {
inline constexpr Place kTag{kClassData, 1}, kEnabled{kClassData, 2}, kOwner{kClassData, 3}, kItems{kClassData, 4},
    kLastId{kClassData, 5}, kColor{kClassData, 6}, kErrorFlag{kClassData, 7}, kText{kClassData, 8},
    kMenuText{kClassData, 9}, kErrorText{kClassData, 10}, kTransientText{kClassData, 11}, kControlText{kClassData, 12},
    kPermanentText{kClassData, 13}, kInsertMode{kClassData, 15}, kKeyColor{kClassData, 16}, kRow{kClassData, 17},
    kTimeout{kClassData, 18}, kExpiry{kClassData, 19}, kFont{kClassData, 27};
constexpr int kSize = 30;

// Holds where in the list the first item of a type was added, or 0 while there is none.
constexpr Place mark_of(int type) { return {kClassData, type == kUserItem ? 26 : 20 + type}; }
}  // namespace status_bar

// Column, width and row are in pixels.
namespace status_item {
inline constexpr Place kTag{kClassData, 1}, kType{kClassData, 2}, kName{kClassData, 3}, kId{kClassData, 4},
    kData{kClassData, 5}, kColumn{kClassData, 6}, kStyle{kClassData, 7}, kWidth{kClassData, 8},
    kChanged{kClassData, 10}, kShown{kClassData, 11}, kTimeout{kClassData, 12}, kExpiry{kClassData, 13},
    kClockInterval{kClassData, 14}, kStretch{kClassData, 15}, kColor{kClassData, 16}, kRow{kClassData, 17},
    kFont{kClassData, 18};
constexpr int kSize = 20;
}  // namespace status_item

}  // namespace dv
