// The record pool. Records are recycled and never given back, so a program in its steady state allocates none.
#include "core/value/pool.h"

#include <new>

#include "core/memory/allocator.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"
#include "core/value/contents.h"
#include "core/value/lifetime.h"

namespace dv {
namespace {

void* take_storage() {
  if (!record_pool) return Mmalloc(sizeof(DVvar), "for memory variable");
  return std::exchange(record_pool, static_cast<DVvar*>(record_pool->payload.pointer));
}

[[gnu::cold, gnu::noinline]] void trace_created(const DVvar* v) {
  trace("-> cre_var() var=%p type='%c'/'%c' %s\n", static_cast<const void*>(v), letter(v->VAR_TYPE),
        letter(v->VAR_STYPE), vgsCallstack());
}

}  // namespace

std::vector<const DVvar*> free_records() {
  std::vector<const DVvar*> records;
  for (const DVvar* v = record_pool; v; v = static_cast<const DVvar*>(v->payload.pointer)) records.push_back(v);
  return records;
}

DVvar* cre_var(Mode mode, Type type) {
  DVvar* v = new (take_storage()) DVvar{.VAR_TYPE = type, .VAR_STYPE = mode, .VAR_LINKS = 1, .level = vgs_call_depth};
  if (logging_allocations) Mlog_newvar(v);
  if (kTraceRecords.on()) trace_created(v);
  return v;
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
