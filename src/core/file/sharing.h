// The switches that govern how tables are opened and locked.
#pragma once

#include "core/settings.h"

namespace dv {

inline constexpr int kAutoLockOff = -3;

// Automatic locking. A value of 0 or more also becomes the default, to which switching it back on returns.
// The setters answer the value before.
int vgsGetAutoLock();
int vgsGetAutoLockDefault();
int vgsSetAutoLock(int value);

// Whether a new record lock keeps the others.
int vgsGetMultiUser();
int vgsSetMultiUser(int value);

inline int vgsGetLock40Comp() { return switches[Switch::lock40comp]; }
inline int vgsFlagsDecimals() { return settings.decimals; }
inline bool vgsFlagsDeleted() { return flags.deleted; }
inline bool vgsFlagsExclusive() { return flags.exclusive; }

}  // namespace dv
