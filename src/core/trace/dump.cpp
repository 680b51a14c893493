#include "core/trace/dump.h"

#include "core/runtime.h"
#include "core/value/display.h"
#include "core/value/pool.h"

namespace dv {
namespace {

constexpr size_t kPoolEntriesPerLine = 10;

void finish_line(const DVvar* v) { trace("%s %s %s\n", vgs_var_dump(v).c_str(), vgsCallstack(), vgsCCallstack()); }

void dump_free_records() {
  const auto records = free_records();
  trace("Free variable pool (%zu):%s", records.size(), records.empty() ? "\n" : "");
  for (size_t i = 0; const DVvar* v : records) {
    if (i++ % kPoolEntriesPerLine == 0) trace("\n     ");
    trace("%p(%c/%c) ", static_cast<const void*>(v), letter(v->VAR_TYPE), letter(v->VAR_STYPE));
  }
  trace("\n");
}

}  // namespace

void vgsDumpTmpVars() {
  trace("Temp vars (%d) at %s %s\n", tmpvar_cnt, vgsCallstack(), vgsCCallstack());
  for (int i = 0; i < tmpvar_cnt; ++i) {
    const DVvar* v = i > 0 ? tmpvar_at(i) : nullptr;
    trace("%.2d: %s\n", i, v ? vgs_var_dump(v).c_str() : "var=0x00");
  }
  dump_free_records();
}

void vgsPrintNamedVar(const DVvar* v, const char* name) {
  trace("** Var %s", name ? format("'%s'", name).c_str() : "");
  finish_line(v);
}

// _PRINTVAR(xVar, [cName], [cText], [nIndex]): one line about a value, or about one element of an array.
DV_BUILTIN(_printvar) {
  if (args.count() == 0) return {};
  trace("** Var");
  if (args.is_text(1)) trace(" '%s' ", args[1].string().c_str());
  if (args.is_text(2)) trace(" %s ", args[2].string().c_str());
  Value shown = args[0];
  if (args.is_numeric(3) && shown.is_array()) {
    trace(" %p->", static_cast<void*>(shown.record()));
    shown = shown[args.integer(3)];
  }
  finish_line(shown);
  return {};
}

// _PRINTALLV(): the temporaries and the pool of free records.
DV_BUILTIN(_printallv) {
  vgsDumpTmpVars();
  return {};
}

}  // namespace dv
