// The one-line message area of READ. Nothing shows there, and nothing waits, while SET SCOREBOARD is off.
#pragma once

#include "core/author/value.h"

namespace dv {

// Shows or blanks the mark of the insert mode.
void show_scoreboard();
void erase_insert_mark();

// These stay until a key is pressed, and leave that key to be read.
void report_bad_date();
void report_range(Value object, Value low, Value high);

}  // namespace dv
