#include "core/object/name_cache.h"

#include <array>

#include "core/value/display.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

struct Entry {
  const char* name;
  const xObject* descriptor;
  MemberKind kind;
  int answer;
};

// Direct-mapped. Literals and descriptors never change or move, so no entry goes stale.
constexpr int kIndexBits = 11;
std::array<Entry, 1 << kIndexBits> entries = {};

template <class LookUp>
int remembered(const char* name, const xObject& descriptor, MemberKind kind, LookUp look_up) {
  constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  const uint64_t key = reinterpret_cast<uintptr_t>(name) + (reinterpret_cast<uintptr_t>(&descriptor) << 8);
  Entry& entry = entries[key * kGoldenRatio >> (64 - kIndexBits)];
  if (entry.name != name || entry.descriptor != &descriptor || entry.kind != kind) [[unlikely]]
    entry = {name, &descriptor, kind, look_up()};
  return entry.answer;
}

}  // namespace

int cached_slot(Name name, const xObject& descriptor, MemberKind kind) {
  const auto look_up = [&] {
    int level = 0;
    return vgsLocateMethod(name.text(), descriptor, kind, level, false);
  };
  return name.is_literal() ? remembered(name.text().data(), descriptor, kind, look_up) : look_up();
}

int cached_instance(Name name, const xObject& descriptor) {
  const auto look_up = [&] { return vgsLocateInstance(name.text(), descriptor); };
  return name.is_literal() ? remembered(name.text().data(), descriptor, MemberKind::exported, look_up) : look_up();
}

int cached_variable(Ivar variable, const xObject& descriptor) {
  return remembered(variable.name, descriptor, MemberKind::hidden, [&] {
    for (const ClassRecord& record : descriptor.variables) {
      if (vgs_strnlcmp(variable.name, record.pacName, kSignificantName) == 0) return record.iPosition;
    }
    return kNotFound;
  });
}

}  // namespace dv
