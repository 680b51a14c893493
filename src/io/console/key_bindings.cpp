// SET KEY and ON KEY. Releasing a block can run code that binds keys, so a table is always complete before the blocks
// that left it are released.
#include "io/console/key_bindings.h"

#include <map>

#include "core/frame/statement_hook.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/startup/program.h"

namespace dv {
namespace {

// A key counts by its low 16 bits.
using KeyTable = std::map<int16_t, Held>;

struct Bindings {
  KeyTable set_key;
  KeyTable on_key;  // kAnyKey among them
};

// Never destroyed: no block may be released while the process exits.
Bindings& current = *new Bindings;
std::vector<Bindings>& saved = *new std::vector<Bindings>;

int16_t table_key(int32_t code) { return static_cast<int16_t>(code); }

Value block_of(const KeyTable& table, int32_t code) {
  const auto entry = table.find(table_key(code));
  return entry == table.end() ? Value() : snapshot(entry->second);
}

bool clears_all(Args args) { return args.count() >= 2 && !args.has(0) && !args.has(1); }

void clear_all_but_any_key(KeyTable& table) {
  KeyTable released = std::exchange(table, {});
  table.insert(released.extract(kAnyKey));
}

// Answers the block that the key had.
Value query_or_bind(KeyTable& table, Args args) {
  if (clears_all(args)) clear_all_but_any_key(table);
  if (!args.is_numeric(0)) return {};
  const int16_t code = table_key(args.integer(0));
  const Value before = block_of(table, code);
  if (args.count() < 2) return before;
  table.erase(code);
  if (args[1].is_block()) table.emplace(code, args[1]);
  return before;
}

}  // namespace

Value set_key_block(int32_t code) { return block_of(current.set_key, code); }
Value on_key_block(int32_t code) { return block_of(current.on_key, code); }

// SETKEY(nKey, [bAction]): the block before. SETKEY(NIL, NIL) unbinds all keys.
DV_BUILTIN(setkey) {
  const TracedCall traced("SetKey");
  const int16_t code = table_key(args.integer_or(0, kAnyKey));
  if (args.has(0) && code == kAnyKey) return {};
  if (clears_all(args) || (code == key::f1 && args.count() >= 2)) run_info.f1_is_help = false;
  return query_or_bind(current.set_key, args);
}

// ONKEY(nKey, [bAction]): the same, and key 0 stands for any key.
DV_BUILTIN(onkey) {
  const TracedCall traced("OnKey");
  const Value before = query_or_bind(current.on_key, args);
  _sstep = current.on_key.empty() ? _sstep & ~kOnKeyActive : _sstep | kOnKeyActive;
  return before;
}

// _PUSHKEY([lClear]): saves the bindings, unless there are none.
DV_BUILTIN(_pushkey) {
  const TracedCall traced("PushKey");
  if (current.set_key.empty() && current.on_key.empty()) return false;
  saved.push_back(args.truth_or(0, false) ? std::exchange(current, {}) : current);
  return true;
}

// _POPKEY([lAll]): goes back to the bindings saved last, or first. With none saved it unbinds all keys.
DV_BUILTIN(_popkey) {
  const TracedCall traced("PopKey");
  const Bindings released = std::exchange(current, {});
  if (saved.empty()) return false;
  const std::vector<Bindings> skipped = args.truth_or(0, false) ? std::exchange(saved, {}) : std::vector<Bindings>();
  current = skipped.empty() ? std::move(saved.back()) : skipped.front();
  if (skipped.empty()) saved.pop_back();
  return true;
}

}  // namespace dv
