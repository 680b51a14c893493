// The key table of a browse: INKEY codes bound to blocks, which tell the reader what is left for it to do.
#include <cmath>

#include "core/keyboard/keys.h"
#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

struct StandardKey {
  int code;
  const char* message;  // null: the key leaves the reader
};

constexpr StandardKey kStandardKeys[] = {
    {key::down, "down"},
    {key::end, "end"},
    {key::ctrl_page_down, "gobottom"},
    {key::ctrl_page_up, "gotop"},
    {key::home, "home"},
    {key::left, "left"},
    {key::page_down, "pagedown"},
    {key::page_up, "pageup"},
    {key::ctrl_end, "panend"},
    {key::ctrl_home, "panhome"},
    {key::ctrl_left, "panleft"},
    {key::ctrl_right, "panright"},
    {key::right, "right"},
    {key::up, "up"},
    {key::escape, nullptr},
};

// The block is kept by the browse itself, so it reaches the browse through its first argument rather than holding it.
Value navigate(Block& b) {
  send(b.param(0), Name(b.captured(0).text()));
  return 0;
}

Value leave(Block&) { return make_number(kKeyLeave, 0); }
Value to_reader(Block&) { return kKeyToReader; }

constexpr BlockInfo kKeyBlock{.parameters = 2, .name = "tbrowse:setkeydef"};

Value key_block(const StandardKey& key, bool for_reader) {
  if (for_reader) return make_block(kKeyBlock, to_reader);
  return key.message ? make_block(kKeyBlock, navigate, Value(key.message)) : make_block(kKeyBlock, leave);
}

// The position of the first entry for the key, 0 when there is none.
int entry_of(Value table, Value code) {
  const Value wanted = call("int", code);
  for (int i = 1; i <= table.size(); ++i) {
    if (table[i][1] == wanted) return i;
  }
  return 0;
}

Value set_key(Method& m) {
  const Value code = m.args[1], block = m.args[2];
  const Var table = m.self[kKeys];
  if (code.is_logical() && code.logical()) return table.size() > 0;
  if (!code.is_numeric()) return {};
  if (const int at = entry_of(table, code); at > 0) {
    const Value before = snapshot(table[at][2]);
    if (block.is_block()) {
      table[at][2] = block;
    } else if (m.args.count() == 3 && block.is_nil()) {
      call("adel", table, at);
      table.resize(table.size() - 1);
    }
    return before;
  }
  if (!block.is_block()) return {};
  table.append(array_of(call("int", code), block));
  return block;
}

Value set_key_def(Method& m) {
  const Value choice = m.args[1];
  Value table = make_array();
  if (!(choice.is_logical() && !choice.logical())) {
    const bool for_reader = choice.is_logical();
    for (const StandardKey& key : kStandardKeys) table.append(array_of(key.code, key_block(key, for_reader)));
  }
  m.self[kKeys] = table;
  return {};
}

Value apply_key(Method& m) {
  const Value code = m.args[1];
  const Value table = m.self[kKeys];
  if (!code.is_numeric() || table.size() == 0) return kKeyTryTraps;
  const int at = entry_of(table, code);
  if (at == 0) return kKeyTryTraps;
  const Value block = snapshot(table[at][2]);
  if (!block.is_block()) return kKeyTryTraps;
  const Value answer = eval(block, m.self, call("int", code));
  if (!answer.is_numeric()) return kKeyHandled;
  const double whole = std::trunc(answer.number());
  return whole < int{kKeyLeave} || whole > int{kKeyToReader} ? kKeyHandled : static_cast<int>(whole);
}

}  // namespace

void define_key_table(Class& c) {
  c.method("setkey", set_key, 2).method("setkeydef", set_key_def, 1).method("applykey", apply_key, 1);
}

}  // namespace dv::browse
