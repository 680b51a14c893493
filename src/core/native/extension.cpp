#include "core/native/extension.h"

#include "core/date/date.h"
#include "core/memory/allocator.h"

namespace dv {
namespace {

constexpr int kMaxPathLength = 9;

Args served_arguments;

bool is_container(const DVvar* v) { return v->VAR_TYPE == Type::array || v->VAR_TYPE == Type::object; }

DVvar* find_target(int n, IndexPath path) {
  if (n < 1 || n > served_arguments.count()) return nullptr;
  DVvar* target = served_arguments[n - 1];
  for (auto subscript = path.begin(); is_container(target); ++subscript) {
    if (subscript == path.end() || subscript - path.begin() == kMaxPathLength) return nullptr;
    if (!target->head() || *subscript < 1 || *subscript > target->head()->ARR_DIM) return nullptr;
    target = target->head()->ARR_BUFF[*subscript - 1];
  }
  return target;
}

template <class Setter>
bool store(int n, IndexPath path, Setter set) {
  DVvar* target = find_target(n, path);
  return target && set(target) != vgs_errval;
}

}  // namespace

void* _xalloc(size_t size, bool important) {
  return Mmalloc(size, "in _xalloc", ERRTYP_FTL, important ? RP_ALWAYS : RP_DEVELOP, {"extend2", 0});
}

void _xalloc_free(void* block) { Mfree(block, {"extend2", 1}); }

NativeCall::NativeCall(Args args) : served_(served_arguments, args) {}

bool _xstore_char(const char* text, int n, IndexPath path) {
  return _xstore_charlen(text, std::string_view(text).size(), n, path);
}

bool _xstore_charlen(const char* text, size_t length, int n, IndexPath path) {
  return store(n, path, [&](DVvar* target) { return SET_VAR_CHR(target, {text, length}); });
}

bool _xstore_date(const char* yyyymmdd, int n, IndexPath path) {
  return store(n, path, [&](DVvar* target) { return set_dvar(target, vgsDtos2Date(yyyymmdd)); });
}

bool _xstore_logical(bool state, int n, IndexPath path) {
  return store(n, path, [&](DVvar* target) { return set_lvar(target, state); });
}

bool _xstore_double(double number, int n, IndexPath path) {
  return store(n, path, [&](DVvar* target) { return set_nvar(target, number); });
}

bool _xstore_int(int number, int n, IndexPath path) { return _xstore_long(number, n, path); }

bool _xstore_long(int32_t number, int n, IndexPath path) {
  return store(n, path, [&](DVvar* target) { return set_ivar(target, number); });
}

}  // namespace dv
