// The general way of everything that a fast layer spares, for a test that runs the same thing with it and without and
// finds the same answers.
#pragma once

#include "core/trace/trace.h"

namespace dv::test {

// The onlooker who writes nothing, in every mask, which every question of core/trace/onlookers.h counts: the built-ins
// send the messages, the tasks keep the bookkeeping that a trace of calls looks at, and the records and the blocks are
// made and freed the general way.
class GeneralWay : Pinned {
  ScopedValue<uint32_t> first_{DvDebugMask, DvDebugMask | kGeneralWay.first};
  ScopedValue<uint32_t> second_{DvDebugMask2, DvDebugMask2 | kGeneralWay.second};
  ScopedValue<uint32_t> third_{DvDebugMask3, DvDebugMask3 | kGeneralWay.third};
};

}  // namespace dv::test
