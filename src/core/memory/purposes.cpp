#include <iterator>

#include "core/memory/buffers.h"

namespace dv {
namespace {

constexpr const char* kPurposes[] = {
    "to do achoice",  // 1
    "for storing alternate file name",
    "PADC: negative length",
    "PADC: result too long",
    "PADL: negative length",
    "PADL: result too long",
    "PADR: negative length",
    "PADR: result too long",
    "to store path",
    "to create array memory var(s)",  // 10
    "for buffers to do DBEDIT",
    "for picture buffers to do DBEDIT",
    "for separator buffer in DBEDIT",
    "for footings buffer in DBEDIT",
    "for DBF header",
    "for DBF record space",
    "for field variables",
    "for field definitions",
    "for memo field variable",
    "while saving memo field variable",  // 20
    "for temp space in APPEND",
    "for temp space in COPY TO",
    "for temp space in COPY STRUCTURE",
    "in SET FILTER TO",
    "for temp space in JOIN",
    "for PROMPT string",
    "for PROMPT MESSAGE string",
    "cannot create RELATION structure",
    "no space to RESTORE",
    "for temp space in SORT TO",  // 30
    "for temp space in TYPE",
    "\n\r\n*** FATAL ERROR: No memory space for function table\n\r\n",
    "Cannot select working area %d",
    "Not enough memory for keyboard buffer",
    "for text in SET KEYBUF TO",
    "SET FUNCTION <expN> TO <expC>: no memory for text  ",
    "for index structure",
    "for index header structure",
    "for index key sector",
    "for storing printer file name",  // 40
    "READ: no memory for temp buff for storing variable",
    "Creating character variable",
    "trying to _push_tty()",
    "during character expression evaluation",
    "while reading in memo field",
    "trying to expand the variable stack",
    "trying to reallocate mem var names",
    "trying to reallocate mem var pointers",
    "\n\r\n*** Not enough space to allocate memory variable names\n\r\n",
    "\n\r\n*** Not enough space to allocate temporary memvar pointers\n\r\n",  // 50
    "trying to allocate memory for variable",
    "APPEND FROM: source file '%s' not available ",
    "APPEND record number",
    "COPY TO record number",
    "COPY STRUCTURE: file '%s'",
    "COPY STRUCTURE: database not open in area %d ",
    "' CREATE FROM: FILENAME ERROR '",
    "COPY STRUCT : Wrong Fieldnames",
    "COPY STRUCTURE EXT: dbf-open error",
    "JOIN    : filename or key expr. error ",  // 60
    "JOIN    : database not open in area %d ",
    "JOIN    : database not exclusive in area %d ",
    "adding a prompt",
    "in SET RELATION TO",
    "wrong alias in: SET RELATION INTO",
    "in SET RELATION INTO",
    "RESTORE: opening '%s'  ",
    "wrong screen variable parameters",
    "RESTORE: reading in '%s', type '%c'(0x%02x)       ",
    "TOTAL ON: filename or key expr. error ",  // 70
    "TOTAL ON: database not open in area %d ",
    "TYPE: source file '%s' not available ",
    "TYPE: opereating system returned error %d  ",
    "*** NULL pointer received setting mem space free",
    "%lx < %lx setting mem space free",
    "\r\n\r\n*** Bus error  on line %d of %s.\n\r\n",
    "*** Program aborted. \n\r\n",
    "*** Bus error  on line %d of %s \n\r\n",
    "*** Program aborted. \n\r\n",
    "while forming arguments for function call",  // 80
    "while forming code block",
    "while forming array declarator",
    "\n\r\n*** No more memory for a new work area\n\r\n",
    "for PROMPTs in MENU",
    "for text in MEMOEDIT",
    "for GET Object",
    "trying to allocate more memory",
};

}  // namespace

const char* vgs_errmsg(int number) {
  return number >= 1 && number <= std::ssize(kPurposes) ? kPurposes[number - 1] : "";
}

}  // namespace dv
