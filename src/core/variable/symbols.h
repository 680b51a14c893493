// The symbol table: from the name of a PUBLIC or PRIVATE variable to its current binding. Names count ten characters
// and ignore case. A symbol's index is stable.
#pragma once

#include <string_view>
#include <vector>

#include "core/area_hooks.h"
#include "core/memory/growing_table.h"
#include "core/value/record.h"

namespace dv {

constexpr size_t kSignificantName = 10;

struct varsym {
  char name[kSignificantName + 1];  // upper case; empty when deleted
  int next;                         // in the hash chain, or among the deleted
  bool is_protected;                // RELEASE and CLEAR MEMORY leave it alone
  std::vector<DVvar*>* fields;      // the field variables of this name, or null; kept by the work areas
  DVvar* value;
};

// For symbol_at, inline because every read of a field by name looks its symbol up.
inline constinit GrowingTable<varsym> symbol_table(64, "for the variable table");

// The reference is good until the next symbol is created. Indexes run from 1 to symbol_count() - 1.
inline varsym& symbol_at(int index) { return symbol_table[index]; }
int symbol_count();

int vgs_namehash(std::string_view name);
int vgs_sym_lookup(std::string_view name);     // kNoSymbol when absent
int vgs_sym_create(std::string_view name);     // the name must be absent; its value is a plain NIL
int intern_symbol(std::string_view name);      // finds the name, or adds it as undeclared
DVvar* vgs_sym_var(std::string_view name);     // null when absent
DVvar* vgs_var_byname(std::string_view name);  // created when absent
inline DVvar* vgs_var_find(std::string_view name) { return vgs_sym_var(name); }
void vgs_sym_delete(std::string_view name);

// The field of that name in the current work area, else the variable. Inline, as a condition reads its fields by name
// for every record.
inline DVvar* vgs_getvar(int index) {
  const varsym& symbol = symbol_table[index];
  if (symbol.fields && area_hooks) {
    if (DVvar* field = area_hooks->find_current_field(index, *symbol.fields)) return field;
  }
  return symbol_table[index].value;
}

// The symbol that a record is bound to, or 0.
int vgs_sym_find_private(const DVvar* v);
int vgs_sym_find_public(const DVvar* v);

void vgs_sym_dump(const DVvar* mark_record, std::string_view mark_name);

}  // namespace dv
