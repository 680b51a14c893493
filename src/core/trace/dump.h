// Dumps for diagnosis, on standard error.
#pragma once

#include <cstddef>

namespace dv {

struct DVvar;

// The temporaries and the pool of free records.
void vgsDumpTmpVars();

// One line about a record. `name` may be null.
void vgsPrintNamedVar(const DVvar* v, const char* name);

void vgs_printCallStack();

// Rows of 16 bytes, in hexadecimal and as characters. False when there was nothing to dump.
bool TST_DUMP(const void* bytes, size_t length);

}  // namespace dv
