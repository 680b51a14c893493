#include "core/object/descriptor.h"

#include <algorithm>

#include "core/frame/frame.h"
#include "core/trace/callstack.h"
#include "core/trace/trace.h"
#include "core/util/format.h"
#include "core/value/display.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

constexpr size_t kLongestMethodName = 250;

// The records of that name, among records sorted by name.
xObject::Records named(xObject::Records records, std::string_view name, size_t limit) {
  const auto first = std::partition_point(records.begin(), records.end(), [&](const ClassRecord& record) {
    return vgs_strnlcmp(record.pacName, name, limit) < 0;
  });
  const auto last = std::find_if(
      first, records.end(), [&](const ClassRecord& record) { return vgs_strnlcmp(record.pacName, name, limit) != 0; });
  return {first, last};
}

void trace_instance_search(std::string_view name, const xObject& descriptor) {
  if (name == "data") return;
  trace("  %s/%d vgsLocateInstance(%s)\n", SourceLine::here().file_name(), __LINE__, std::string(name).c_str());
  for (const ClassRecord& record : descriptor.instances()) {
    trace("    [%s] position=%d level=%d kind=%c\n", record.pacName.c_str(), record.iPosition, record.iLevel,
          record.iWhat);
  }
}

}  // namespace

bool xObject::inherits(std::string_view name) const {
  const auto is_named = [name](const std::string& candidate) {
    return !candidate.empty() && vgs_strnlcmp(candidate, name, kSignificantName) == 0;
  };
  const Records classes = chain();
  return std::any_of(classes.begin(), classes.end(),
                     [&](const ClassRecord& record) { return is_named(record.pacName) || is_named(record.pacAlias); });
}

const xObject& empty_class() {
  static const xObject& descriptor = *new xObject{{{"U", "", 0, 0, 2}, {}, {std::string(kEndRecordName)}}};
  return descriptor;
}

int vgsNameMatch(std::string_view key, std::string_view name, std::string_view alias, size_t limit) {
  if (key.empty() || name.empty()) return 0;
  return !alias.empty() && vgs_strnlcmp(key, alias, limit) == 0 ? 0 : vgs_strnlcmp(key, name, limit);
}

int vgsLocateInstance(std::string_view name, const xObject& descriptor) {
  if (kTraceAccessors.on()) trace_instance_search(name, descriptor);
  const xObject::Records found = named(descriptor.instances(), name, kSignificantName);
  const int element = found.empty() ? kNotFound : found.back().iPosition;
  DV_TRACE(kTraceObjects, "  %s/%d vgsLocateInstance(%s) ret=%d %s\n", SourceLine::here().file_name(), __LINE__,
           std::string(name).c_str(), element, vgsCallstack());
  return element;
}

int vgsLocateMethod(std::string_view name, const xObject& descriptor, MemberKind kind, int& level, bool super) {
  if (kind != MemberKind::method) name = name.substr(0, kSignificantName);
  const bool limited = super && level > kNotInMethod;
  const xObject::Records found = named(descriptor.members(), name, kLongestMethodName);
  for (auto record = found.rbegin(); record != found.rend(); ++record) {
    if (record->kind() != kind || (limited && record->iLevel > level)) continue;
    level = record->iLevel;
    return record->iPosition;
  }
  level = kNotInMethod;
  return kNotFound;
}

}  // namespace dv
