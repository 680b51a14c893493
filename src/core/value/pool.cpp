// The record pool. Records are recycled and never given back, so a program in its steady state allocates none.
#include "core/value/pool.h"

#include <new>

#include "core/memory/allocator.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"
#include "core/value/contents.h"
#include "core/value/lifetime.h"

namespace dv {
void* new_record_storage() { return Mmalloc(sizeof(DVvar), "for memory variable"); }

DVvar* general_tmpvar() { return add_tmpvar(cre_var(Mode::temporary, Type::nil)); }

void note_created(const DVvar* v) {
  if (logging_allocations) Mlog_newvar(v);
  if (kTraceRecords.on()) {
    trace("-> cre_var() var=%p type='%c'/'%c' %s\n", static_cast<const void*>(v), letter(v->VAR_TYPE),
          letter(v->VAR_STYPE), vgsCallstack());
  }
}

std::vector<const DVvar*> free_records() {
  std::vector<const DVvar*> records;
  for (const DVvar* v = record_pool; v; v = static_cast<const DVvar*>(v->payload.pointer)) records.push_back(v);
  return records;
}

DVvar* cre_strvar(Mode mode, int len) {
  const bool fits_inline = len <= kInlineText + 1;
  DVvar* v = cre_var(mode, fits_inline ? Type::short_text : Type::text);
  if (!fits_inline) v->payload.text = {static_cast<char*>(Mmalloc(len + size_t{1}, kForText)), len - size_t{1}};
  v->len = len;
  return v;
}

void vsDiscardVar(DVvar* v) {
  DV_TRACE(kTraceRecords, "-> vsDiscardVar() free var=%p type='%c'/'%c' links=%d %s\n", v, letter(v->VAR_TYPE),
           letter(v->VAR_STYPE), v->VAR_LINKS, vgsCallstack());
  if (logging_allocations) Mlog_freevar(v);
  if constexpr (kRecycleRecords) {
    recycle_record(v);
  } else {
    Mfree(v);
  }
}

}  // namespace dv
