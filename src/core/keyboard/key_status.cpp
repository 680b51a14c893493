#include "core/keyboard/key_status.h"

#include "core/settings.h"

namespace dv {
namespace {

uint32_t status = 0;

}  // namespace

uint32_t vgsInkeyStatus() { return status; }

void vgsSetInkeyStatus(uint32_t bits, int change, SourceLine where) {
  if (bits != kStatusInsert || flags.inkey_status_guard) {
    const bool set = change == kToggleStatus ? (status & bits) == 0 : change != kClearStatus;
    status = set ? status | bits : status & ~bits;
    if (bits == kStatusInsert) flags.insert = set;
  }
  DV_TRACE(kTraceKeyboard, "%s vgsSetInkeyStatus() %s/%d iStatFlag=%d iOnOff=%d vgsInkeyStatus=0x%X\n", vgs_timestr(),
           where.file_name(), where.line, bits, change, status);
}

}  // namespace dv
