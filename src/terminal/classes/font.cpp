// A terminal has one font. The arguments of a new one matter only for GUI printing.
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/status.h"

namespace dv {
namespace {

void require_terminal_mode() {
  if (terminal_mode()) return;
  const std::string reason = vgsRuntimeStatus._GlobAppInit == kNoIoMode
                                 ? "Cannot instantiate Font before Application"
                                 : format("_tFont{...} is not usable for %s mode", gui_mode() ? "GUI" : "Basic");
  exit_with_message(format("\n\r*** %s.\n\r    %s\n\r", reason.c_str(), vgsCallstack()), kLongPause, kExitWrongIoMode);
}

// init([cName], [nSize], [cAttributes])
void init(Method& m) {
  const Value name = m.optional_param(1, Type::text), size = m.optional_param(2, Type::integer);
  const Value attributes = m.optional_param(3, Type::text);
  require_terminal_mode();
  for (const Name flag : {Name("bold"), Name("italic"), Name("pitch"), Name("strikethru"), Name("underline")}) {
    put(m.self, flag, false);
  }
  if (!flags.print_gui) return;
  if (!name.is_empty()) put(m.self, "fontname", name);
  if (!size.is_empty()) put(m.self, "size", size);
  if (!attributes.is_empty()) send(m.self, "attribchar", attributes);
}

}  // namespace

DV_CLASS(_tFont, _tfontnew) { c.parent("__Font").method("init", init, 3); }

}  // namespace dv
