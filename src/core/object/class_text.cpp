#include "core/object/class_text.h"

#include "core/value/access.h"

namespace dv {
namespace {

constexpr size_t kRoomInTrace = 150;

}  // namespace

std::string class_text(const xObject& descriptor, size_t room) {
  std::string text;
  const auto add = [&](const char* word, const std::string& name) {
    const bool fits = text.size() + name.size() <= room;
    text += fits ? word + name : " ...";
    return fits;
  };
  const xObject::Records chain = descriptor.chain();
  const ClassRecord& own = chain.back();
  bool whole = add("CLASS ", own.pacName) && (own.pacAlias.empty() || add(" ALIAS ", own.pacAlias));
  for (auto above = chain.rbegin() + 1; whole && above != chain.rend(); ++above)
    whole = add(" INHERIT ", above->pacName);
  return text;
}

std::string vgsObjClassText(const DVvar* v) {
  if (!v || !is_object(v->VAR_TYPE)) return "";
  const xObject& descriptor = descriptor_of(v);
  if (&descriptor == &empty_class() || vgsIsEmpty(v) == Emptiness::empty) return "CLASS (unknown, empty)";
  return class_text(descriptor, kRoomInTrace);
}

}  // namespace dv
