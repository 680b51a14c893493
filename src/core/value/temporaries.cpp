#include <array>
#include <cstddef>
#include <cstring>

#include "core/memory/allocator.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"
#include "core/value/contents.h"
#include "core/value/display.h"
#include "core/value/lifetime.h"
#include "core/value/pool.h"

namespace dv {

void trace_added_tmpvar(DVvar* v) {
  trace("-> add_tmpvar() #%d %s %s\n", tmpvar_cnt, vgs_var_dump(v).c_str(), vgsCallstack());
}

DVvar* tmpvar_at(int index) { return index > 0 && index < tmpvar_cnt ? temporaries_stack[index] : nullptr; }

void del_tmpvar(int index) {
  if (tmpvar_at(index)) del_var(std::exchange(temporaries_stack[index], nullptr));
}

// The buffer is freed last, once the record is back in the pool.
void release_text_at_once(DVvar* v) {
  char* const text = v->payload.text.data;  // the pool's link takes its place
  recycle_at_once(v);
  Mfree_cleared(text);
}

namespace {

// The fast layer of release_tmpvars: the temporaries from `mark` on that go at once, up to the first that does not,
// where it answers the index. Their release runs no code, so the stack and its count stay as they are meanwhile; the
// count is read where it lies, as a copy of it would be saved across the release of each text.
int release_at_once_from(int mark) {
  DVvar** const entries = &temporaries_stack[0];
  int index = mark;
  for (; index < tmpvar_cnt; ++index) {
    if (DVvar* v = entries[index]; v && !released_at_once(v)) break;
    entries[index] = nullptr;
  }
  return index;
}

// An `axit` that runs meanwhile works above the count, and leaves the count as it found it. Out of line, so that the
// fast layer saves no registers for it.
[[gnu::noinline]] void release_in_general(int from) {
  bool at_once = recycling_at_once();
  for (int index = from; index < tmpvar_cnt; ++index) {
    DVvar* v = std::exchange(temporaries_stack[index], nullptr);
    if (!v) continue;
    if (!at_once || !released_at_once(v)) {
      del_var(v);
      at_once = recycling_at_once();  // the release may have run code that turned a trace on
    }
  }
}

}  // namespace

int release_tmpvars(int mark) {
  const int rest = recycling_at_once() ? release_at_once_from(mark) : mark;
  if (rest < tmpvar_cnt) release_in_general(rest);
  if (mark < tmpvar_cnt) tmpvar_cnt = mark;
  return mark;
}

namespace {

// How copy_to_tmpvar copies a value, by the letter of its type: a table, so that the copy of every field read tests its
// type with one load. A number, logical or date owns nothing, so its bits are the copy, as cpy_var_to_new makes it
// without its tests; a text, in the record or in a buffer, gets a copy of its characters; any other goes through it.
enum class CopyWay : uint8_t { general, bits, text };
constexpr std::array<CopyWay, 256> kCopyWays = [] {
  std::array<CopyWay, 256> ways{};
  for (int letter = 0; letter < 256; ++letter) {
    const auto type = static_cast<Type>(letter);
    const bool bits = is_numeric_or_logical(type) || type == Type::date;
    const bool text = type == Type::text || type == Type::short_text;
    ways[letter] = bits ? CopyWay::bits : text ? CopyWay::text : CopyWay::general;
  }
  return ways;
}();
constexpr CopyWay copy_way(Type type) { return kCopyWays[static_cast<uint8_t>(type)]; }
// A value that owns nothing is copied from its type to its width in one move: they lie in front of the holders.
static_assert(offsetof(DVvar, VAR_TYPE) == 0 && offsetof(DVvar, len) + sizeof(int32_t) == offsetof(DVvar, VAR_LINKS));

// Out of line, so that the fast layer of copy_to_tmpvar saves no registers for it.
[[gnu::noinline]] DVvar* copy_in_general(DVvar* v) {
  const bool undeclared = v->VAR_STYPE == Mode::undeclared;
  const bool unset = v->is_unset();
  DVvar* copy = cre_tmpvar();
  const CopyWay way = copy_way(v->VAR_TYPE);
  if (way == CopyWay::bits) {
    move_contents(*copy, *v);
  } else if (way == CopyWay::text) {
    copy_text_to_new(copy, v->text(), v->dec);
  } else {
    cpy_var_to_new(copy, v);
  }
  if (undeclared) copy->VAR_STYPE = Mode::undeclared;
  copy->isNil = unset;
  return copy;
}

}  // namespace

// The fast layers, for a value that owns nothing, as a field read of a number mostly gives, and for a text, as a field
// read of characters gives: a pooled record already on the stack is given what the general way leaves in it, and a text
// is then copied into it as the general way copies it, after the record is had. Neither type is a variable-length
// field's, so the flag alone tells whether the value is unset.
DVvar* copy_to_tmpvar(DVvar* v) {
  const CopyWay way = copy_way(v->VAR_TYPE);
  void* storage = way != CopyWay::general ? pooled_temporary() : nullptr;
  if (!storage) return copy_in_general(v);
  const Mode mode = v->VAR_STYPE == Mode::undeclared ? Mode::undeclared : Mode::temporary;
  if (way == CopyWay::text) {
    auto* copy =
        new (storage) DVvar{.VAR_STYPE = mode, .isNil = v->isNil != 0, .VAR_LINKS = 1, .level = vgs_call_depth};
    return copy_text_to_new(copy, v->text(), v->dec);
  }
  // The members in front of the holders, from the type to the width, go over in one move; the mode and flag follow.
  auto* copy = new (storage) DVvar{.VAR_LINKS = 1, .level = vgs_call_depth, .payload = v->payload};
  std::memcpy(static_cast<void*>(copy), v, offsetof(DVvar, VAR_LINKS));
  copy->VAR_STYPE = mode;
  copy->isNil = v->isNil != 0;
  return copy;
}

DVvar* cpy_tmpvar(DVvar* v) { return v->VAR_STYPE == Mode::temporary ? v : copy_to_tmpvar(v); }

namespace {

// The fast layer of keep_result: a result on top of the stack, over temporaries that all go at once, as the numbers
// and texts that a call was given do, takes the place of the first of them. The general way gives the same stack and
// holders, through a holder more on the result that its release takes back, and releases the others in the same order.
bool kept_over_released(int mark, DVvar* result) {
  const int top = tmpvar_cnt - 1;
  if (top <= mark || temporaries_stack[top] != result || !recycling_at_once()) return false;
  if (!released_at_once(&temporaries_stack[mark], top - mark)) return false;
  temporaries_stack[top] = nullptr;
  temporaries_stack[mark] = result;
  tmpvar_cnt = mark + 1;
  return true;
}

}  // namespace

DVvar* keep_result(int mark, DVvar* v) {
  if (v->VAR_STYPE == Mode::constant) {
    del_tmpvars(mark);
    return v;
  }
  DVvar* result = cpy_tmpvar(v);
  if (tmpvar_cnt == mark + 1 && temporaries_stack[mark] == result) return result;
  if (kept_over_released(mark, result)) return result;
  ++result->VAR_LINKS;
  del_tmpvars(mark);
  return add_tmpvar(result);
}

}  // namespace dv
