// The one stream that receives everything the program prints. Its name is vgs_flagto.printfile.
#pragma once

#include <string_view>

#include "platform/stream.h"

namespace dv {

// The output routines write and flush it; only the routines below open and close it.
inline platform::Stream PRT_FIL;

// SET PRINTER TO. Closes the stream and opens what `expression` names:
//   name, >name, >>name   a file (".prn" by default), replaced, or appended to after ">>" or when `additive`
//   |command              a pipe to that shell command
//   PRN, LPT1, COM2 ...   a device
//   nothing               the default print file; else, with spooling on, a new spool file; else none
// A file or device that does not open raises 101. Without a stream SET PRINTER is switched off.
void vgs_printer_to(std::string_view expression, bool additive);

// Ends printing. A default print file that stayed empty is deleted.
void vgs_printer_close();

// With spooling on, makes this the default print file and opens it for appending.
void vgs_printer_setDefault(std::string_view name);

// Switches spooling on, and opens the spool file unless a stream is open.
void vgsSetSpoolOn();

}  // namespace dv
