// Creating, assigning and releasing records. A record lives while it has holders. Any release can run an object's
// `axit`, which is arbitrary code: no text view or element pointer survives one.
#pragma once

#include <array>
#include <cstdint>
#include <new>
#include <utility>

#include "core/memory/allocator.h"
#include "core/memory/growing_table.h"
#include "core/trace/trace.h"
#include "core/value/pool.h"
#include "core/value/record.h"

namespace dv {

inline int vgs_call_depth = 0;
inline bool vgs_assign_ok = false;  // lifts assign protection and the fixed-type test

// The two halves of cre_var that its inline part calls seldom: storage for a record while the pool is empty, and the
// allocation log's and the records trace's note of a new record.
[[gnu::cold]] void* new_record_storage();
[[gnu::cold]] void note_created(const DVvar* v);

// A new record with one holder, the caller. Inline: every temporary is one.
inline DVvar* cre_var(Mode mode, Type type) {
  void* storage = record_pool ? std::exchange(record_pool, static_cast<DVvar*>(record_pool->payload.pointer))
                              : new_record_storage();
  DVvar* v = new (storage) DVvar{.VAR_TYPE = type, .VAR_STYPE = mode, .VAR_LINKS = 1, .level = vgs_call_depth};
  if (looks_on(Looking::records_made)) note_created(v);
  return v;
}
DVvar* cre_strvar(Mode mode, int len);  // `len` counts the terminator; the text is zeros

// Drops one holder. Dropping one of several, while no trace shows it, needs no call.
void drop_holder(DVvar* v);
inline void del_var(DVvar* v) {
  if (v && v->VAR_LINKS > 1 && !looks_on(Looking::holders)) {
    --v->VAR_LINKS;
    return;
  }
  drop_holder(v);
}
void vsDiscardVar(DVvar* v);

// Stores `v` in `holder` as one more holder; a temporary becomes a variable, so nothing consumes it.
DVvar* vgsAttachVar(DVvar*& holder, DVvar* v);
DVvar* vgsDetachVar(DVvar*& holder);

// One holder more or less on the head of an array, object or block. Neither frees.
bool addArrLink(DVvar* v);
bool removeArrLink(DVvar* v);

// The temporaries stack. Entry 0 is never used.
inline int tmpvar_cnt = 1;
inline constinit GrowingTable<DVvar*> temporaries_stack(128, "for temporary variables");  // for the functions below
[[gnu::cold]] void trace_added_tmpvar(DVvar* v);

// Takes over the holder that `v` carries. Inline: every temporary passes here.
inline DVvar* add_tmpvar(DVvar* v) {
  if (kTraceRecords.on()) trace_added_tmpvar(v);
  temporaries_stack.make_room_for(tmpvar_cnt);
  return temporaries_stack[tmpvar_cnt++] = v;
}

// The fast layer of a new temporary, for a maker that writes the whole record itself: the storage of a record from the
// pool, already on the temporaries stack. Null where the general way has more to do: the pool is empty, the stack is
// full, or the records trace or the allocation log looks on, which sees every record made the general way.
inline void* pooled_temporary() {
  DVvar* v = record_pool;
  if (!v || looks_on(Looking::records_made) || !temporaries_stack.has_room_for(tmpvar_cnt)) return nullptr;
  record_pool = static_cast<DVvar*>(v->payload.pointer);
  return temporaries_stack[tmpvar_cnt++] = v;
}
DVvar* general_tmpvar();  // cre_var and add_tmpvar, one after the other
// The fast layer of cre_tmpint: each member of a pooled record written once. Null where pooled_temporary is. Inline:
// where a call is given a C++ number, it saves the call and a second look at the stack's count.
inline DVvar* pooled_integer(int32_t n) {
  void* storage = pooled_temporary();
  if (!storage) return nullptr;
  auto* v = new (storage) DVvar{.VAR_TYPE = Type::integer,
                                .VAR_STYPE = Mode::temporary,
                                .len = kNoWidth,
                                .VAR_LINKS = 1,
                                .level = vgs_call_depth};
  v->payload.integer = n;
  return v;
}
// A new NIL temporary. Inline: every temporary is one, and its fast layer writes each member once.
inline DVvar* cre_tmpvar() {
  void* storage = pooled_temporary();
  if (!storage) return general_tmpvar();
  return new (storage) DVvar{.VAR_STYPE = Mode::temporary, .VAR_LINKS = 1, .level = vgs_call_depth};
}
DVvar* tmpvar_at(int index);  // null when released
void del_tmpvar(int index);
// Releases the temporaries from `mark` on and answers `mark`. Inline: a frame or a pass that made none, as most
// blocks, needs no call.
int release_tmpvars(int mark);
inline int del_tmpvars(int mark) { return mark < tmpvar_cnt ? release_tmpvars(mark) : mark; }
// What a record's release has to free beyond the record, by the letter of its type: a table, so that the releases that
// every pass makes test a type with one load.
enum ReleaseNeed : uint8_t { kFreesTextBuffer = 1, kFreesMoreThanText = 2 };
inline constexpr std::array<uint8_t, 256> kReleaseNeeds = [] {
  std::array<uint8_t, 256> needs{};
  for (int letter = 0; letter < 256; ++letter) {
    const auto type = static_cast<Type>(letter);
    const bool text_buffer = is_text(type) && type != Type::short_text;
    const bool more = has_head(type) || type == Type::screen;
    needs[letter] = (text_buffer ? kFreesTextBuffer : 0) | (more ? kFreesMoreThanText : 0);
  }
  return needs;
}();
constexpr uint8_t release_needs(Type type) { return kReleaseNeeds[static_cast<uint8_t>(type)]; }
constexpr bool has_text_buffer(Type type) { return release_needs(type) & kFreesTextBuffer; }
constexpr bool needs_freeing(Type type) { return release_needs(type) != 0; }

// The fast layer of a temporary's release: one that nothing else holds, that joins no field and that owns nothing but
// the buffer of a text, as the numbers, dates and texts that a call is given and that a field read answers, goes back
// to the pool at once, and its buffer is freed, cleared, where the general release would find the same after its
// tests. While a trace or the allocation log looks on, every record goes the general way.
inline bool recycling_at_once() { return kRecycleRecords && !looks_on(Looking::records_freed); }
inline void recycle_at_once(DVvar* v) {  // one that holds nothing
  v->VAR_LINKS = 0;
  recycle_record(v);
}
static_assert(!needs_freeing(Type::integer), "the integer tests of owns_nothing_alone and released_at_once");
inline bool owns_nothing_alone(const DVvar* v) {
  if (v->VAR_LINKS != 1 || v->field_link) return false;
  // An integer temporary, as a C++ number that a call is given is, needs no look at the table.
  if (v->VAR_TYPE == Type::integer && v->VAR_STYPE == Mode::temporary) return true;
  return v->VAR_STYPE == Mode::temporary && !needs_freeing(v->VAR_TYPE);
}
void release_text_at_once(DVvar* v);
// Releases `v` at once where it goes at once; false, and nothing done, where it does not. An integer, as a C++ number
// that a call is given is, needs no look at the table. Always inline, in the release of every pass: a few instructions
// fewer a pass than where the compiler chose.
[[gnu::always_inline]] inline bool released_at_once(DVvar* v) {
  if (v->VAR_LINKS != 1 || v->field_link || v->VAR_STYPE != Mode::temporary) return false;
  const uint8_t needs = v->VAR_TYPE == Type::integer ? 0 : release_needs(v->VAR_TYPE);
  if (needs & kFreesMoreThanText) return false;
  if (needs) {
    release_text_at_once(v);
  } else {
    recycle_at_once(v);
  }
  return true;
}

// Releases at once, in order, the first `count` temporaries in `places` that go at once, and empties their places;
// false at the first that does not, which the general way then releases with the rest.
inline bool released_at_once(DVvar** places, int count) {
  for (int i = 0; i < count; ++i) {
    if (places[i] && !released_at_once(places[i])) return false;
    places[i] = nullptr;
  }
  return true;
}

DVvar* cpy_tmpvar(DVvar* v);      // `v` itself when it is a temporary, else a copy
DVvar* copy_to_tmpvar(DVvar* v);  // always a copy

// Releases the temporaries made since `mark`, all but the result: a constant, or a temporary with the value of `v`.
DVvar* keep_result(int mark, DVvar* v);

// The fast layer of keep_result for the answer of a call of a built-in, in place for the three answers that such a
// call mostly leaves: a constant over no temporaries, a temporary that is the only one, and a variable, as a field
// is, over none, which only needs its copy. For them keep_result does the same.
inline DVvar* keep_call_answer(int mark, DVvar* v) {
  if (v->VAR_STYPE == Mode::constant) {
    if (tmpvar_cnt <= mark) return v;
  } else if (v->VAR_STYPE == Mode::temporary) {
    if (tmpvar_cnt == mark + 1 && temporaries_stack[mark] == v) return v;
  } else if (tmpvar_cnt == mark) {
    return copy_to_tmpvar(v);
  }
  return keep_result(mark, v);
}

// Assignment. Use what it answers: an undeclared target gives way to a new PRIVATE, and a refusal is `vgs_errval`.
DVvar* cpy_var(DVvar* target, DVvar* source);
// The same for a temporary just made, which holds nothing yet: what cpy_var would do, without its checks of the target.
DVvar* cpy_var_to_new(DVvar* target, DVvar* source);
// Its fast layer for a text, as a call is given one and a field read answers one: the text copied into the record or
// into a buffer of its own, with the decimals that a text keeps.
DVvar* copy_text_to_new(DVvar* target, std::string_view text, uint8_t decimals);

// Empties `v` for a value of the incoming type, and answers the record that is to receive it, or `vgs_errval`.
DVvar* release_v_cont(DVvar* v, Type incoming);
DVvar* del_scrvar(DVvar* v);

// Gives a record that holds nothing the empty value of a type, and fixes that type.
DVvar* vgsSetFixedEmpty(DVvar* v, Type type);

// Whether `x` fits 32 bits.
enum class RangeCheck { always_refuse = -1, silent = 0, report = 1 };
bool vgs_intvar_range(double x, RangeCheck check);

}  // namespace dv
