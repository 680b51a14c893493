// LOCALs and STATICs by name, in code that carries debug information.
#include "core/frame/named_variables.h"

#include "core/runtime.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr char kAnyKind = '\0';
constexpr char kAnyStatic = 'G';

const NamedVariable* find(const NamedVariable* table, std::string_view name, char kind) {
  for (; table && table->address; ++table) {
    const bool kind_fits = kind == kAnyKind || kind == table->kind_and_name[0];
    if (kind_fits && equal_ignoring_case(table->kind_and_name + 1, name)) return table;
  }
  return nullptr;
}

}  // namespace

DVvar* value_of(const NamedVariable& entry, int decimals) {
  switch (entry.kind_and_name[0]) {
    case 'b': return cre_tmpint(*static_cast<uint8_t*>(entry.address));
    case 's': return cre_tmpint(*static_cast<int16_t*>(entry.address));
    case 'w': return cre_tmpint(*static_cast<uint16_t*>(entry.address));
    case 'e':
    case 'i':
    case 'l': return cre_tmpint(*static_cast<int32_t*>(entry.address));
    case 'f': return make_number(*static_cast<float*>(entry.address), decimals);
    case 'd': return make_number(*static_cast<double*>(entry.address), decimals);
    case 'P':
    case 'L':
    case 'S': return *static_cast<DVvar**>(entry.address);
    default: return vgs_empty_str;
  }
}

DVvar* vgsLocalByName(std::string_view name, char kind) {
  const proc_frame* frame = current_frame;
  while (frame->line < 0 && frame->previous) frame = frame->previous;
  kind = ascii_upper(kind);
  const NamedVariable* entry = find(frame->locals, name, kind);
  if (!entry) entry = find(frame->statics, name, kind == kAnyStatic ? kAnyKind : kind);
  return entry ? value_of(*entry, 0) : copy_to_tmpvar(vgs_errval);
}

}  // namespace dv
