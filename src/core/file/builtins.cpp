#include "core/file/names.h"
#include "core/file/open.h"
#include "core/runtime.h"

namespace dv {

// _FILECONVE(cName): the name as it would reach the system.
DV_BUILTIN(_fileconve) { return vgs_fnm2ux(args.text_or(0, "")); }

// _GETFILENA(cFile, [nMode]): the absolute name of the file that a search opens in that mode, or "".
DV_BUILTIN(_getfilena) {
  if (!args.is_text(0)) return vgs_empty_str;
  const auto access = access_for_mode(args.integer_or(1, -1)).value_or(platform::Access::read_write);
  const FoundFile found = open_fil_search(args.text(0), {.access = access});
  return found ? found.path : "";
}

}  // namespace dv
