#include "core/variable/symbols.h"

#include <array>

#include "core/area_hooks.h"
#include "core/memory/growing_table.h"
#include "core/runtime.h"
#include "core/text/text.h"

namespace dv {
namespace {

int count = 1;  // index 0 ends a chain
int first_deleted = 0;
std::array<int, 256> chains = {};

// A name as the table keeps it.
struct Key {
  explicit Key(std::string_view name) {
    name = trimmed(until_nul(name)).substr(0, kSignificantName);
    size = std::transform(name.begin(), name.end(), letters, ascii_upper) - letters;
  }
  std::string_view text() const { return {letters, size}; }
  int& chain() const { return chains[size ? vgs_namehash(text()) : 0]; }

  char letters[kSignificantName + 1] = {};
  size_t size;
};

// The link that leads to the entry of that name; it holds 0 when there is none.
int& link_to(const Key& key) {
  int* link = &key.chain();
  while (*link != 0 && key.text() != symbol_table[*link].name) link = &symbol_table[*link].next;
  return *link;
}

int new_index() {
  if (first_deleted != 0) return std::exchange(first_deleted, symbol_table[first_deleted].next);
  symbol_table.make_room_for(count);
  return count++;
}

template <class Test>
int find_binding(const DVvar* v, Test level_fits) {
  if (!level_fits(v->level)) return 0;
  for (int index = 1; index < count; ++index) {
    if (symbol_table[index].value == v && std::string_view(symbol_table[index].name) != "NIL") return index;
  }
  return 0;
}

}  // namespace

int symbol_count() { return count; }

// Packs the low bits of the first characters into one byte.
int vgs_namehash(std::string_view name) {
  static constexpr std::string_view kBitsOfEach[] = {"8",     "44",     "233",     "2222",
                                                     "11222", "111122", "1111112", "11111111"};
  if (name.empty()) return -1;
  const std::string_view widths = kBitsOfEach[std::min(name.size(), std::size(kBitsOfEach)) - 1];
  int hash = 0;
  for (size_t i = widths.size(); i-- > 0;) {
    const int bits = widths[i] - '0';
    hash = hash << bits | (name[i] & ((1 << bits) - 1));
  }
  return hash;
}

int vgs_sym_lookup(std::string_view name) {
  const Key key(name);
  int& link = link_to(key);
  const int index = link;
  if (key.size == 0 || index == 0) return kNoSymbol;
  // Move to the front: names that were looked up once are looked up again.
  link = symbol_table[index].next;
  symbol_table[index].next = std::exchange(key.chain(), index);
  return index;
}

int vgs_sym_create(std::string_view name) {
  const Key key(name);
  const int index = new_index();
  varsym& entry = symbol_table[index];
  entry = {.next = std::exchange(key.chain(), index), .value = cre_var(Mode::plain, Type::nil)};
  key.text().copy(entry.name, kSignificantName);
  entry.value->symbol = index;
  return index;
}

int intern_symbol(std::string_view name) {
  if (const int known = vgs_sym_lookup(name); known != kNoSymbol) return known;
  const int index = vgs_sym_create(name);
  symbol_table[index].value->VAR_STYPE = Mode::undeclared;
  symbol_table[index].value->level = 0;
  return index;
}

DVvar* vgs_sym_var(std::string_view name) {
  const int index = vgs_sym_lookup(name);
  return index == kNoSymbol ? nullptr : symbol_table[index].value;
}

DVvar* vgs_var_byname(std::string_view name) {
  if (DVvar* known = vgs_sym_var(name)) return known;
  const int index = vgs_sym_create(name);
  return symbol_table[index].value;
}

void vgs_sym_delete(std::string_view name) {
  const Key key(name);
  int& link = link_to(key);
  const int index = link;
  if (key.size == 0 || index == 0) return;
  link = symbol_table[index].next;
  DVvar* value = symbol_table[index].value;
  symbol_table[index] = {.next = std::exchange(first_deleted, index)};
  del_var(value);
}

int vgs_sym_find_private(const DVvar* v) {
  if (v->VAR_TYPE == Type::nil && v->VAR_STYPE == Mode::undeclared) return 0;
  return find_binding(v, [](int level) { return level <= vgs_call_depth; });
}

int vgs_sym_find_public(const DVvar* v) {
  return find_binding(v, [](int level) { return level == 0; });
}

void vgs_sym_dump(const DVvar* mark_record, std::string_view mark_name) {
  trace("--- Private and locals --- count=%d glob-depth=%d %s\n", count, vgs_call_depth, vgsCallstack());
  for (int index = 1; index < count; ++index) {
    const varsym& entry = symbol_table[index];
    if (!entry.value) continue;
    trace("%3d [%-10s] %p type=%c mode=%c depth=%d%s%s\n", index, entry.name, entry.value,
          letter(entry.value->VAR_TYPE), letter(entry.value->VAR_STYPE), entry.value->level,
          entry.value == mark_record ? " <- addr" : "", equal_ignoring_case(entry.name, mark_name) ? " <- name" : "");
  }
}

}  // namespace dv
