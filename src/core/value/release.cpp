// Dropping holders, and freeing what the last one leaves behind.
#include "core/memory/allocator.h"
#include "core/memory/growing_table.h"
#include "core/object/dispatch.h"
#include "core/object/name_cache.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/value/contents.h"
#include "core/value/display.h"

namespace dv {
namespace {

constexpr TraceBits kTraceAxit = mask1(0x10000 | 0x20000);
constexpr TraceBits kTraceObjectRelease = mask1(0x20000 | 0x40000);
constexpr TraceBits kTraceLinkWarnings = mask2(0x20000);
constexpr uint32_t kMostAddedLinks = 65534;

// A long chain of arrays or objects would overflow the stack if it were freed by recursion alone.
constexpr int kDeepestRelease = 200;
int release_depth = 0;
constinit GrowingTable<ARR_HEAD*> postponed(16, "to release arrays");
int postponed_count = 0;

void run_axit(DVvar* object) {
  const int slot = cached_slot("axit", descriptor_of(object), MemberKind::method);
  const Routine* axit = routine_in_slot(object, slot);
  if (!axit) return;
  DV_TRACE(kTraceAxit, "-> axit() slot=%d %s %s\n", slot, vgs_var_dump(object).c_str(), vgsCallstack());
  ScopedValue outside_methods(current_frame->inh_level, kNotInMethod);
  TemporaryScope temporaries;
  DVvar* self = copy_to_tmpvar(object);  // a record of its own, which `axit` may keep
  without_break([&] { axit->run(1, &self, nullptr); });
}

void destroy(ARR_HEAD* head) {
  for (int i = 0; i < head->ARR_DIM; ++i) del_var(head->ARR_BUFF[i]);
  delete head->owned_routine;
  Mfree(head->ARR_BUFF);
  Mfree(head);
}

void free_head(ARR_HEAD* head) {
  if (release_depth >= kDeepestRelease) {
    postponed.make_room_for(postponed_count);
    postponed[postponed_count++] = head;
    return;
  }
  ScopedValue deeper(release_depth, release_depth + 1);
  destroy(head);
  while (release_depth == 1 && postponed_count > 0) destroy(postponed[--postponed_count]);
}

void drop_head(DVvar& taken) {
  ARR_HEAD* head = taken.head();
  if (!head) return;
  if (taken.VAR_TYPE == Type::object) {
    DV_TRACE(kTraceObjectRelease, "-> release of object %s %s\n", vgs_var_dump(&taken).c_str(), vgsCallstack());
    if (head->ARR_LINKS == 1) run_axit(&taken);
  }
  DV_TRACE(kTraceLinks, "-> release_v_cont() %s (ARR_LINKS=%d decreased) %s\n", vgs_var_dump(&taken).c_str(),
           head->ARR_LINKS - 1, vgsCallstack());
  if (--head->ARR_LINKS == 0) free_head(head);
}

// Out of line, so that an untraced release needs no room on the stack.
[[gnu::cold, gnu::noinline]] void trace_dropped_holder(DVvar* v) {
  trace("-> del_var() %s %s\n", vgs_var_dump(v).c_str(), vgsCallstack());
}

void cut_field_link(DVvar* v) {
  DVvar* other = std::exchange(v->field_link, nullptr);
  if (other && (other->is_field() || other->is_field_alias())) other->field_link = nullptr;
}

void free_contents_of(DVvar* v) {
  DVvar taken = take_contents(*v);
  // No text, which may have been a password, lingers in freed memory.
  if (has_text_buffer(taken.VAR_TYPE)) {
    Mfree_cleared(taken.payload.text.data);
  } else {
    free_contents(taken);
  }
}

void release_last_holder(DVvar* v) {
  if (v->VAR_STYPE == Mode::constant) {
    if (v->VAR_TYPE == Type::object && v->head()->ARR_LINKS == 1) run_axit(v);
    return;
  }
  const bool owns = !v->is_field() && v->VAR_STYPE != Mode::undeclared;
  if (!v->is_field()) cut_field_link(v);
  if (owns && needs_freeing(v->VAR_TYPE)) free_contents_of(v);
  vsDiscardVar(v);
}

}  // namespace

void free_owned_contents(DVvar& taken) noexcept {
  if (has_head(taken.VAR_TYPE)) {
    drop_head(taken);
  } else if (taken.VAR_TYPE == Type::screen) {
    TemporaryScope temporaries;
    without_break([&] { del_scrvar(&taken); });
  } else if (taken.payload.text.data) {
    Mfree(taken.payload.text.data);
  }
}

void drop_holder(DVvar* v) {
  if (!v) {
    vgs_rte_intern(Err::null_variable, "DEL_VAR received null pointer");
    return;
  }
  if (v->VAR_LINKS == 0) return;
  if ((kTraceRecords | kTraceLinks).on()) trace_dropped_holder(v);
  if (--v->VAR_LINKS == 0) release_last_holder(v);
}

DVvar* del_scrvar(DVvar* v) { return std_io().is_object() ? send_with(std_io(), "delscrvar", {1, &v}).record() : v; }

DVvar* vgsAttachVar(DVvar*& holder, DVvar* v) {
  if (v->VAR_STYPE == Mode::temporary || v->VAR_STYPE == Mode::undeclared) v->VAR_STYPE = Mode::bound;
  if (v->VAR_STYPE == Mode::borrowed_temporary) v->VAR_STYPE = Mode::borrowed_bound;
  ++v->VAR_LINKS;
  DV_TRACE(kTraceRecords | kTraceLinks, "-> vgsAttachVar()/%d Links increased=%d %s %s\n", __LINE__, v->VAR_LINKS,
           vgs_var_dump(v).c_str(), vgsCallstack());
  return holder = v;
}

DVvar* vgsDetachVar(DVvar*& holder) {
  if (DVvar* v = std::exchange(holder, nullptr)) {
    if (v->is_field() || v->is_field_alias()) cut_field_link(v);
    del_var(v);
  }
  return vgs_nil;
}

bool addArrLink(DVvar* v) {
  if (!has_head(v->VAR_TYPE) || !v->head()) {
    DV_TRACE(kTraceLinkWarnings, "*> addArrLink()/%d *warning* nothing done %s %s\n", __LINE__, vgs_var_dump(v).c_str(),
             vgsCallstack());
    return false;
  }
  if (v->head()->ARR_LINKS >= kMostAddedLinks) {
    const char* what = v->VAR_TYPE == Type::object ? "object" : "array";
    vgs_rte(Err::illegal_internal_value, format("too many %s links,;supported are max %d", what, kMostAddedLinks + 1));
    return false;
  }
  ++v->head()->ARR_LINKS;
  DV_TRACE(kTraceLinks, "-> addArrLink() %s (ARR_LINKS=%d increased) %s\n", vgs_var_dump(v).c_str(),
           v->head()->ARR_LINKS, vgsCallstack());
  return true;
}

bool removeArrLink(DVvar* v) {
  if (!has_head(v->VAR_TYPE) || !v->head() || v->head()->ARR_LINKS == 0) return true;
  --v->head()->ARR_LINKS;
  DV_TRACE(kTraceLinks, "-> removeArrLink() %s (ARR_LINKS=%d decreased) %s\n", vgs_var_dump(v).c_str(),
           v->head()->ARR_LINKS, vgsCallstack());
  return true;
}

}  // namespace dv
