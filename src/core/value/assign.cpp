// Assignment. The new value is taken before the old one is released, so `a := a[1]` reads nothing that was freed.
#include <cstring>

#include "core/area_hooks.h"
#include "core/memory/allocator.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/value/contents.h"
#include "core/value/display.h"
#include "core/variable/declarations.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

constexpr uint8_t kStoredKindBits = 0x7F;

DVvar* test_fixed_type(DVvar* v, Type incoming) {
  const bool awaits_screen = v->VAR_TYPE == Type::nil && incoming == Type::screen;
  if (vgs_assign_ok || awaits_screen || same_family(v->VAR_TYPE, incoming)) return v;
  return vgs_rte(Err::wrong_fixed_type,
                 format("attempt to assign %c type to fixed type %c variable", letter(incoming), letter(v->VAR_TYPE)));
}

// Assigning to a name that was never declared makes a PRIVATE.
DVvar* declare_by_assignment(DVvar* v) {
  if (v->symbol == kNoSymbol) {
    v->VAR_STYPE = Mode::plain;
    return v;
  }
  DVvar* binding = cre_var(Mode::plain, Type::nil);
  push_var(v->symbol, binding);
  return binding;
}

// The record that is to receive a value meant for `v`, or `vgs_errval`.
DVvar* admit(DVvar* v, Type incoming) {
  switch (owning(v->VAR_STYPE)) {
    case Mode::constant:
      return vgs_rte_intern(Err::wrong_fixed_type, "attempt to release the contents of a constant variable");
    case Mode::field: return vgs_rte_intern(Err::wrong_fixed_type, "attempt to release contents of a field variable");
    case Mode::protected_member:
    case Mode::protected_variable:
      return vgs_assign_ok ? v : vgs_rte(Err::wrong_fixed_type, "cannot assign to variable");
    case Mode::fixed: return test_fixed_type(v, incoming);
    case Mode::undeclared: return declare_by_assignment(v);
    default: return v;
  }
}

// The text may lie in the target's own buffer. A buffer far too large is not worth keeping.
bool overwrite_text(DVvar& target, const DVvar& source) {
  if (target.VAR_TYPE != Type::text || is_borrowed(target.VAR_STYPE)) return false;
  const std::string_view text = source.text();
  const size_t capacity = target.payload.text.capacity;
  if (text.size() <= kInlineText || text.size() > capacity || text.size() < capacity / 4) return false;
  std::memmove(target.chars(), text.data(), text.size());
  target.chars()[text.size()] = '\0';
  target.len = source.len;
  target.dec = source.dec;
  target.isNil = 0;
  return true;
}

// Copies a text into storage of its own. One of 8 to 64 characters, as fields and most other texts are, goes as two
// moves of a fixed size that overlap in the middle, which cost less than a call of the C library's copy.
inline void copy_chars(char* to, std::string_view text) {
  const auto overlapping = [&]<size_t kMove>() {
    std::memcpy(to, text.data(), kMove);
    std::memcpy(to + text.size() - kMove, text.data() + text.size() - kMove, kMove);
  };
  constexpr size_t kShort = 8, kMiddle = 16, kLong = 32;
  if (text.size() >= kShort && text.size() <= kMiddle) return overlapping.operator()<kShort>();
  if (text.size() > kMiddle && text.size() <= kLong) return overlapping.operator()<kMiddle>();
  if (text.size() > kLong && text.size() <= 2 * kLong) return overlapping.operator()<kLong>();
  text.copy(to, text.size());
}

// The buffer of a copied text, zeros with room for the terminator. Every copy takes it here, so that the allocation
// trace names one place for them all.
char* text_buffer(std::string_view text) { return static_cast<char*>(Mmalloc(text.size() + 1, kForText)); }

// Gives contents that hold nothing a copy of the text, written in place once its buffer is had.
inline void write_copy_of_text(DVvar& into, std::string_view text, uint8_t decimals) {
  if (text.size() > kInlineText) {
    into.payload.text = {text_buffer(text), text.size()};
    into.VAR_TYPE = Type::text;
  } else {
    into.payload = {};
    into.VAR_TYPE = Type::short_text;
  }
  into.dec = decimals;
  into.len = static_cast<int32_t>(text.size() + 1);
  copy_chars(into.chars(), text);  // both kinds of storage start as zeros
}

DVvar copy_of_text(std::string_view text, uint8_t decimals) {
  DVvar copy;
  write_copy_of_text(copy, text, decimals);
  return copy;
}
DVvar copy_of_text(const DVvar& source) { return copy_of_text(source.text(), source.dec); }

// Only the standard i/o object knows what a saved screen is made of.
DVvar copy_of_screen(DVvar* source) {
  if (!std_io().is_object()) return {};
  TemporaryScope temporaries;
  DVvar* copy = add_tmpvar(cre_var(Mode::plain, Type::screen));
  DVvar* arguments[] = {copy, source};
  send_with(std_io(), "cpyscrvar", {2, arguments});
  copy->len = source->len;
  copy->dec = source->dec;
  return take_contents(*copy);
}

DVvar number_of_fixed_type(Type type, DVvar* source) {
  if (!is_integer(type)) {
    return {.VAR_TYPE = type, .dec = source->dec, .len = source->len, .payload = {.number = vgsGetDouble(source)}};
  }
  const DVvar number{.VAR_TYPE = type, .len = kNoWidth, .payload = {.integer = vgsGetInt(source)}};
  if (develop_mode() && is_double(source->VAR_TYPE)) vgs_intvar_range(source->payload.number, RangeCheck::report);
  return number;
}

DVvar report_undeclared(DVvar* target, const DVvar& source) {
  keep_past_error(target);
  const char* name = source.symbol == kNoSymbol ? "" : symbol_at(source.symbol).name;
  vgs_rte(Err::undefined_variable, format("access of variable '%s' attempted", name));
  return {};
}

// Contents of their own for `target`, with the value of `source`.
DVvar new_contents(DVvar& target, DVvar* source) {
  const Type type = source->VAR_TYPE;
  if (is_text(type)) return copy_of_text(*source);
  if (type == Type::screen) return copy_of_screen(source);
  if (type == Type::nil && source->VAR_STYPE == Mode::undeclared) return report_undeclared(&target, *source);
  if (is_numeric(type) && is_numeric(target.VAR_TYPE) && owning(target.VAR_STYPE) == Mode::fixed) {
    return number_of_fixed_type(target.VAR_TYPE, source);
  }
  if (has_head(type) && source->head()) {
    ++source->head()->ARR_LINKS;
    DV_TRACE(kTraceLinks, "-> cpy_var() %s (ARR_LINKS=%d increased) %s\n", vgs_var_dump(source).c_str(),
             source->head()->ARR_LINKS, vgsCallstack());
  }
  return *source;
}

bool is_screen_string(const DVvar& v) {
  return v.VAR_TYPE == Type::variable_text && (v.isNil & kStoredKindBits) == letter(Type::screen);
}

// An i/o mode without screens cannot make one. The stored text is then copied as it is, so that it is not lost.
DVvar* screen_or_text(DVvar* source) {
  const Value text = source->text();
  const Value screen = call("chr2screen", text);
  return screen.type() == Type::screen ? screen : text;
}

DVvar* assign_to_field(DVvar* target, DVvar* source) {
  DVvar* field = target->is_field() ? target : target->field_link;
  if (field && field->is_field() && area_hooks) area_hooks->set_field(field, source);
  return target;
}

void become_property(DVvar* target, DVvar* source) {
  DV_TRACE(kTraceFirstMask, "*** cpy_var(%p,%p) copying special var (memory leak)! %s\n", target, source,
           vgsCallstack());
  target->VAR_STYPE = source->VAR_STYPE;
}

}  // namespace

DVvar* cpy_var(DVvar* target, DVvar* source) {
  if (!target || !source) {
    return vgs_rte_intern(Err::null_pointer,
                          format("CPY_VAR: received null pointer (%lx, %lx)", reinterpret_cast<uintptr_t>(target),
                                 reinterpret_cast<uintptr_t>(source)));
  }
  if (target == source) return target;
  if (target->is_field() || target->is_field_alias()) return assign_to_field(target, source);

  target = admit(target, source->VAR_TYPE);
  if (target == vgs_errval) return vgs_errval;
  if (is_screen_string(*source)) source = screen_or_text(source);
  if (is_text(source->VAR_TYPE) && overwrite_text(*target, *source)) return target;

  const DVvar fresh = new_contents(*target, source);
  DVvar old = take_contents(*target);
  move_contents(*target, fresh);
  if (fresh.VAR_TYPE == Type::property) become_property(target, source);
  if (target->VAR_LINKS == 0) target->VAR_LINKS = 1;
  free_contents(old);
  return target;
}

// Written into the record itself, which holds nothing yet: no copy of the contents is built to be moved.
DVvar* copy_text_to_new(DVvar* target, std::string_view text, uint8_t decimals) {
  write_copy_of_text(*target, text, decimals);
  return target;
}

DVvar* cpy_var_to_new(DVvar* target, DVvar* source) {
  if (is_screen_string(*source)) source = screen_or_text(source);
  const DVvar fresh = new_contents(*target, source);
  move_contents(*target, fresh);
  if (fresh.VAR_TYPE == Type::property) become_property(target, source);
  return target;
}

DVvar* release_v_cont(DVvar* v, Type incoming) {
  v = admit(v, incoming);
  if (v == vgs_errval) return vgs_errval;
  // An `axit` may store something new in the very record.
  do {
    DVvar old = take_contents(*v);
    free_contents(old);
  } while (needs_freeing(v->VAR_TYPE));
  return v;
}

}  // namespace dv
