#include <cerrno>

#include "builtins/file/file_error.h"
#include "core/file/attributes.h"
#include "core/runtime.h"
#include "core/status.h"

namespace dv {
namespace {

Value code_value(int code) { return code == 0 ? Value(vgs_zero) : Value(code); }

}  // namespace

// FERROR(): the code that the last low-level file function left.
DV_BUILTIN(ferror) { return code_value(file_error); }

// FERROR2STR([nCode]): the system's message for a code, by default for the last failure.
DV_BUILTIN(ferror2str) { return vgsOsErrorText(args.integer_or(0, file_error > 0 ? file_error : errno)); }

// DOSERROR([nNew]): the operating-system error code before the call.
DV_BUILTIN(doserror) {
  int& code = vgsRuntimeStatus.os_error;
  return code_value(std::exchange(code, args.integer_or(0, code)));
}

// DOSERROR2S(): the system's message for DOSERROR().
DV_BUILTIN(doserror2s) { return vgsOsErrorText(vgsRuntimeStatus.os_error); }

}  // namespace dv
