// What the GUI browse and its columns share: the record through which the grid names an xBase object without keeping
// it alive, and the grid of a browse.
#pragma once

#include "core/runtime.h"
#include "gui/layer/flat/browse.h"

namespace dv::gui_browse {

inline constexpr Ivar kGridId{"_id"};
inline constexpr Ivar kNativeColumn{"_hcolumn"}, kWeakSelf{"_hself"};

// A record that names the object without being one of its holders, so that the object's own release still runs its
// `axit`, which forgets the record. Null for anything but an object.
DVvar* weak_record(Value object);
void forget_weak_record(DVvar* record);

WidgetHandle grid_of(Value browse);
// The native column of a `_gTbColumn`, or null.
DvGuiTBrowseCol* column_handle(Value column);

}  // namespace dv::gui_browse
