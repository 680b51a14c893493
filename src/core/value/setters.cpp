#include <algorithm>
#include <cstring>
#include <new>

#include "core/memory/allocator.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/value/budget.h"
#include "core/value/contents.h"

namespace dv {
namespace {

constexpr int kDateLength = 8;
constexpr const char* kForExpression = "during character expression evaluation";

// Records that own nothing, to copy from.
DVvar date_record(int32_t day) { return {.VAR_TYPE = Type::date, .len = kDateLength, .payload = {.integer = day}}; }

DVvar text_record(std::string_view text) {
  return {.VAR_TYPE = Type::text,
          .VAR_STYPE = Mode::borrowed_plain,
          .len = static_cast<int32_t>(text.size() + 1),
          .payload = {.text = {const_cast<char*>(text.data() ? text.data() : ""), 0}}};
}

DVvar* temporary(const DVvar& contents) {
  DVvar* v = cre_tmpvar();
  move_contents(*v, contents);
  return v;
}

DVvar* assign(DVvar* target, DVvar source) { return cpy_var(target, &source); }

// Written into the new record, which is NIL with an empty payload, rather than copied from a whole one.
[[gnu::noinline]] DVvar* integer_temporary(int32_t n) {
  DVvar* v = cre_tmpvar();
  v->VAR_TYPE = Type::integer;
  v->len = kNoWidth;
  v->payload.integer = n;
  return v;
}

bool is_fixed_double(const DVvar* v) { return owning(v->VAR_STYPE) == Mode::fixed && is_double(v->VAR_TYPE); }

// `made` of the `length` characters are new.
bool too_long(size_t length, size_t made) {
  const Cost cost = length <= kMaxText ? afford(&Budget::bytes, made) : Cost::refused;
  if (cost == Cost::afforded) return false;
  const char* reason = length <= kMaxText ? ";more than the expression may build" : "";
  if (cost == Cost::refused) vgs_rte(Err::string_too_long, format("%zu characters%s", length, reason));
  return true;
}

bool starts_inside(std::string_view text, DVvar* v) {
  if (v->VAR_TYPE != Type::text || is_borrowed(v->VAR_STYPE) || v->is_field()) return false;
  const auto offset = reinterpret_cast<uintptr_t>(text.data()) - reinterpret_cast<uintptr_t>(v->chars());
  return offset > 0 && offset < static_cast<uintptr_t>(v->len);
}

// The caller's pointer is about to dangle. The value displays are known to be done with it.
void warn_of_own_text(const char* text, DVvar* v) {
  const std::string_view callers = vgsCallstack();
  if (callers.find("_DISPLOBJ") != callers.npos || callers.find("_DISPLARR") != callers.npos) return;
  vgs_rte(Err::developer_warning,
          format("SET_VAR_CHR():  The assigned string (ptr=%p) was a part of;the destination variable (char* = %p ... "
                 "%p), which;is now to be free()d and re-assigned.  To avoid possible segfaults;in your application, "
                 "best DO NOT USE this pointer %p anymore!",
                 text, v->chars(), v->chars() + v->len - 1, text));
}

bool owns_buffer(const DVvar* v) { return has_text_buffer(v->VAR_TYPE) && !is_borrowed(v->VAR_STYPE); }

bool grow_buffer(DVvar* v, size_t length) {
  auto& text = v->payload.text;
  if (length <= text.capacity) return true;
  const size_t capacity = std::clamp(text.capacity * 2, length, kMaxText);
  void* data = Mrealloc(text.data, capacity + 1, kForExpression, ERRTYP_RTE);
  if (data) text = {static_cast<char*>(data), capacity};
  return data != nullptr;
}

bool move_to_own_storage(DVvar* v, size_t length) {
  DVvar fresh{.VAR_TYPE = Type::short_text};
  if (length > kInlineText) {
    fresh.VAR_TYPE = Type::text;
    fresh.payload.text = {static_cast<char*>(Mmalloc(length + 1, kForExpression, ERRTYP_RTE)), length};
    if (!fresh.payload.text.data) return false;
  }
  if (is_text(v->VAR_TYPE)) v->text().copy(fresh.chars(), length);
  DVvar old = take_contents(*v);
  move_contents(*v, fresh);
  free_contents(old);
  return true;
}

}  // namespace

DVvar number_record(double x, int decimals) {
  const auto dec = static_cast<uint8_t>(decimals == kDefaultDecimals ? settings.decimals : decimals);
  return {.VAR_TYPE = Type::number, .dec = dec, .len = kNoWidth, .payload = {.number = x}};
}

DVvar* cre_tmpchr(const char* text) {
  DVvar* v = temporary(text_record(text));
  v->VAR_STYPE = Mode::borrowed_temporary;
  return v;
}

DVvar* cre_tmptext(std::string_view text) {
  return too_long(text.size(), text.size()) ? vgs_errval : copy_text_to_new(cre_tmpvar(), text, 0);
}

DVvar* cre_tmpdate(int32_t day) { return temporary(date_record(day)); }
// Every C++ number that a built-in answers passes here. Its fast layer leaves in the record what integer_temporary
// does; a call to the general way is a jump, so the layer saves no registers.
DVvar* cre_tmpint(int32_t n) {
  if (DVvar* pooled = pooled_integer(n)) return pooled;
  return integer_temporary(n);
}

DVvar* cre_tmpuint(uint32_t n) { return temporary(number_record(n, 0)); }
DVvar* cre_tmplog(bool state) { return temporary(state ? *vgs_true : *vgs_false); }
DVvar* cre_tmpnum(double x, int decimals) { return temporary(number_record(x, decimals)); }

DVvar* SET_VAR_CHR(DVvar* target, std::string_view text) {
  if (too_long(text.size(), text.size())) return vgs_errval;
  if (!starts_inside(text, target)) return assign(target, text_record(text));
  const std::string copy(text);
  warn_of_own_text(text.data(), target);
  return assign(target, text_record(copy));
}

DVvar* set_cvar(DVvar* target, const char* text) {
  if (target->is_field() || target->is_field_alias()) return assign(target, text_record(text));
  target = release_v_cont(target, Type::text);
  if (target == vgs_errval) return vgs_errval;
  move_contents(*target, text_record(text));
  target->VAR_STYPE = borrowing(target->VAR_STYPE);
  return target;
}

DVvar* set_dvar(DVvar* target, int32_t day) { return assign(target, date_record(day)); }
DVvar* set_lvar(DVvar* target, bool state) { return cpy_var(target, state ? vgs_true : vgs_false); }
DVvar* set_nvar(DVvar* target, double x, int decimals) { return assign(target, number_record(x, decimals)); }

DVvar* set_ivar(DVvar* target, int32_t n) {
  return is_fixed_double(target) ? set_nvar(target, n) : assign(target, integer_record(n));
}

DVvar* set_uvar(DVvar* target, uint32_t n) {
  return set_nvar(target, n, is_fixed_double(target) ? kDefaultDecimals : 0);
}

DVvar* set_pvar(DVvar* target, void* pointer) {
  return target->is_field() ? target : assign(target, {.VAR_TYPE = Type::pointer, .payload = {.pointer = pointer}});
}

char* resize_text(DVvar* v, size_t length) {
  const bool in_place = owns_buffer(v) && length > kInlineText;
  const size_t kept = in_place ? std::min(length, v->payload.text.capacity) : 0;
  if (too_long(length, length - kept)) return nullptr;
  if (!(in_place ? grow_buffer(v, length) : move_to_own_storage(v, length))) return nullptr;
  if (in_place) v->VAR_TYPE = Type::text;
  v->len = static_cast<int32_t>(length + 1);
  v->isNil = 0;
  v->chars()[length] = '\0';
  return v->chars();
}

}  // namespace dv
