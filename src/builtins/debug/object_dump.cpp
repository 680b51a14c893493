// The records of an object and of its class, for whoever works on the object model itself.
#include <algorithm>

#include "builtins/debug/member_rows.h"
#include "core/runtime.h"

namespace dv {
namespace {

using Path = std::vector<const ARR_HEAD*>;  // the arrays being dumped, outermost first

std::span<DVvar* const> elements_of(const DVvar& v) {
  const ARR_HEAD* head = v.head();
  return head ? std::span(head->ARR_BUFF, head->ARR_DIM) : std::span<DVvar*>();
}

std::string fields_of(const DVvar& v) {
  return format("type=%c=%d mode=%c dec=%d len=%d links=%d ctIsNil=%d", letter(v.VAR_TYPE), letter(v.VAR_TYPE),
                letter(v.VAR_STYPE), v.dec, v.len, v.VAR_LINKS, v.isNil);
}

std::string contents_of(const DVvar& v) {
  if (is_text(v.VAR_TYPE)) return " value='" + std::string(v.text()) + "'";
  switch (v.VAR_TYPE) {
    case Type::property:
    case Type::pointer: return format(" value=Special=%p", v.payload.pointer);
    case Type::block: return format(" value=Block=%p->%p", &v, v.payload.shared.routine);
    case Type::date:
    case Type::integer: return format(" value=%d", v.payload.integer);
    case Type::logical: return v.payload.integer ? " value=.T." : " value=.F.";
    case Type::number: return format(" value=%f", v.payload.number);
    case Type::object: return " value=Object";
    case Type::nil: return " value=NIL";
    default: return "";
  }
}

void trace_value(const DVvar& v, Path& path) {
  if (v.VAR_TYPE != Type::array) return trace("%s", contents_of(v).c_str());
  trace(" array of %zu elements:", elements_of(v).size());
  if (std::ssize(path) >= kMaxArrayDepth || std::ranges::count(path, v.head()) > 0) return trace(" ...");
  path.push_back(v.head());
  const std::string indent(2 * path.size(), ' ');
  int index = 0;
  for (const DVvar* element : elements_of(v)) {
    trace("\n%sarray elem[%d]=%p DVvar->%s", indent.c_str(), index++, element, fields_of(*element).c_str());
    trace_value(*element, path);
  }
  path.pop_back();
}

std::string destination_of(const ClassRecord& record) {
  if (is_variable(record.kind())) return format("   -> variable in vElem[%d]", record.iPosition);
  if (!has_slot(record.kind())) return "";
  const char* kind = record.kind() == MemberKind::method   ? "METH"
                     : record.kind() == MemberKind::access ? "ACC "
                                                           : "ASS ";
  return format("   -> %s ptr in vElem[1,%d]", kind, record.iPosition + 1);
}

void trace_descriptor(const xObject& descriptor) {
  int number = 0;
  for (const ClassRecord& record : descriptor.records) {
    // The header and the chain keep a small number in `iWhat`, which is no character to send to a terminal.
    const char what = record.iWhat >= ' ' ? static_cast<char>(record.iWhat) : ' ';
    trace("\n  xObject[%2d] .pacName=%-10s  .pacAlias='%s' .iPosition=%d .iLevel=%d .iWhat=%d='%c'%s", number,
          record.pacName.c_str(), record.pacAlias.c_str(), record.iPosition, record.iLevel, record.iWhat, what,
          destination_of(record).c_str());
    if (number == 0 || number == descriptor.header().iPosition) trace("\n");
    ++number;
  }
}

}  // namespace

void trace_object(const DVvar& object) {
  trace("\nvObj=%p %s components=%zu", &object, fields_of(object).c_str(), elements_of(object).size());
  Path path;
  int index = 0;
  for (const DVvar* element : elements_of(object)) {
    trace("\nvObj:vElem[%d]=%p DVvar->%s", index, element, fields_of(*element).c_str());
    if (index++ == kDescriptorElement) {
      trace("   --> xObject[]=%p", &descriptor_of(&object));
      trace_descriptor(descriptor_of(&object));
    } else {
      trace_value(*element, path);
    }
  }
}

}  // namespace dv
