#include "core/value/array.h"

#include <algorithm>

#include "core/memory/allocator.h"
#include "core/runtime.h"
#include "core/value/budget.h"
#include "core/value/contents.h"

namespace dv {
namespace {

constexpr const char* kForArray = "to create array memory var(s)";
constexpr size_t kElementBytes = sizeof(DVvar*) + sizeof(DVvar);

void reserve(ARR_HEAD* head, int size) {
  if (size <= head->capacity) return;
  head->capacity = std::max(size, std::min(head->capacity * 2, kMaxElements));
  head->ARR_BUFF = static_cast<DVvar**>(Mrealloc(head->ARR_BUFF, sizeof(DVvar*) * (head->capacity + 1), kForArray));
}

ARR_HEAD* new_head(int capacity) {
  auto* head = static_cast<ARR_HEAD*>(Mmalloc(sizeof(ARR_HEAD), kForArray));
  auto* elements = static_cast<DVvar**>(Mmalloc(sizeof(DVvar*) * (capacity + 1), kForArray));
  *head = {.ARR_LINKS = 1, .capacity = capacity, .ARR_BUFF = elements};
  return head;
}

// Each element leaves the array before it is released, so an `axit` sees a whole array.
void shrink(ARR_HEAD* head, int size) {
  while (head->ARR_DIM > size) del_var(head->ARR_BUFF[--head->ARR_DIM]);
}

DVvar* append_nil(ARR_HEAD* head) {
  reserve(head, head->ARR_DIM + 1);
  return head->ARR_BUFF[head->ARR_DIM++] = cre_var(Mode::plain, Type::nil);
}

bool copy_deep(DVvar* target, DVvar* source, int depth) {
  if (source->VAR_TYPE != Type::array) return cpy_var(target, source), true;
  if (depth >= kMaxArrayDepth) return false;
  const HeadKeeper kept(*source);
  const ARR_HEAD* from = source->head();
  move_contents(*target, {.VAR_TYPE = Type::array, .payload = {.shared = {new_head(from->ARR_DIM)}}});
  for (int i = 0; i < from->ARR_DIM; ++i) {
    if (!copy_deep(append_nil(target->head()), from->ARR_BUFF[i], depth + 1)) return false;
  }
  return true;
}

// Appends elements until there are `size`.
void fill_up(ARR_HEAD* head, int size, Fill fill, std::span<DVvar* const> values) {
  reserve(head, size);
  values = values.first(fill == Fill::nil ? 0 : std::find(values.begin(), values.end(), nullptr) - values.begin());
  for (size_t next = 0; head->ARR_DIM < size; next += fill != Fill::repeat) {
    DVvar* element = append_nil(head);
    if (next >= values.size()) continue;
    if (fill == Fill::values || fill == Fill::keep) {
      cpy_var(element, values[next]);
    } else if (cpy_var_deep(element, values[next]) == vgs_errval) {
      values = {};
    }
  }
}

// The values may be elements of the target, so the new ones are made before the old ones go.
DVvar* rebuild(DVvar* target, int size, Fill fill, std::span<DVvar* const> values) {
  Held made;
  move_contents(*made.record(), {.VAR_TYPE = Type::array, .payload = {.shared = {new_head(size)}}});
  fill_up(made->head(), size, fill, values);
  if (target->VAR_TYPE != Type::array && target->VAR_TYPE != Type::object) {
    return target->is_field() ? release_v_cont(target, Type::array) : cpy_var(target, made);
  }
  std::swap(target->head()->ARR_BUFF, made->head()->ARR_BUFF);
  std::swap(target->head()->ARR_DIM, made->head()->ARR_DIM);
  std::swap(target->head()->capacity, made->head()->capacity);
  target->isNil = 0;
  return target;
}

}  // namespace

DVvar* cscrearr(DVvar* target, int size, Fill fill, std::span<DVvar* const> values) {
  if (size < 0 || size > kMaxElements) {
    return vgs_rte_intern(Err::out_of_range, format("dimension overflow, requested array size=%d", size));
  }
  const bool has_elements = target->VAR_TYPE == Type::array || target->VAR_TYPE == Type::object;
  const int present = fill == Fill::keep && has_elements ? std::min(target->head()->ARR_DIM, size) : 0;
  if (const Cost cost = afford(&Budget::bytes, static_cast<size_t>(size - present) * kElementBytes);
      cost != Cost::afforded) {
    if (cost == Cost::refused_again) return vgs_errval;
    return vgs_rte(Err::out_of_range, format("array of %d elements;more than the expression may build", size));
  }
  if (fill != Fill::keep || !has_elements) return rebuild(target, size, fill, values);
  target->isNil = 0;
  HeadKeeper kept(*target);
  shrink(kept.head(), size);
  fill_up(kept.head(), size, fill, values);
  return target;
}

DVvar* cscrearr_v(DVvar* target, DVvar* size, Fill fill, DVvar* value) {
  if (!is_numeric_or_logical(size->VAR_TYPE)) return vgs_rte(Err::type_mismatch, "array dimension not numeric");
  return cscrearr(target, vgsGetInt(size), fill, {&value, 1});
}

DVvar* cpy_var_deep(DVvar* target, DVvar* source) {
  if (source->VAR_TYPE != Type::array) return cpy_var(target, source);
  const Held copy;
  if (copy_deep(copy, source, 0)) return cpy_var(target, copy);
  return vgs_rte(Err::out_of_range, format("array nested more than %d levels deep", kMaxArrayDepth));
}

}  // namespace dv
