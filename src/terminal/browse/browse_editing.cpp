// BROWSE()'s editing of one field: a GET on the cell, or a framed memo editor for a memo. The value reaches the
// record only under its lock; on the empty record after the last one, saving appends the record.
#include <algorithm>

#include "core/keyboard/key_buffer.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "forms/browse/dbedit/dbedit.h"
#include "forms/browse/record_lock.h"
#include "terminal/browse/browse_command.h"

namespace dv::browse_command {
namespace {

constexpr int kNarrowest = 3;
constexpr int kMemoLineLength = 255;
constexpr int kSaveKey = 10;  // F10
constexpr int kLongestShown = 77;
constexpr const char* kRuler = "....5....0";
constexpr std::string_view kMemoHelp = "Edit memo field, save with <Ctrl-W> or <F10>, abort with <ESC>";
constexpr const char* kSingleFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";

struct Rect {
  int top, left, bottom, right;
};

// Inside the browse; grown to at least four rows and four columns where the browse is smaller.
Rect memo_window() {
  const int max_row = call("maxrow").integer(), max_col = call("maxcol").integer();
  Rect r{state.top + 6, state.left + 3, state.bottom - 3, state.right - 3};
  if (r.bottom < r.top + kNarrowest) {
    r.bottom = state.bottom - 1;
    while (r.bottom < r.top + kNarrowest && r.top > 0) --r.top;
    while (r.bottom < r.top + kNarrowest && r.bottom < max_row) ++r.bottom;
  }
  if (r.right < r.left + kNarrowest) {
    r.right = state.right - 1;
    while (r.right < r.left + kNarrowest && r.left > 0) --r.left;
    while (r.right < r.left + kNarrowest && r.right < max_col) ++r.right;
  }
  return r;
}

void write_at(int row, int col, std::string_view text) {
  call("devpos", row, col);
  call("devout", text);
}

// EDITMEMO(): answers whether it was left otherwise than by Esc.
bool edit_memo(Var text) {
  const Held colours(call("setcolor")), row(call("row")), col(call("col"));
  const Rect r = memo_window();
  const Held under(call("savescreen", r.top, r.left, r.bottom, r.right));
  call("setfunction", kSaveKey, std::string(1, key::ctrl_end));
  call("setcolor", state.colours[kMemoFrame]);
  call("scroll", r.top, r.left, r.bottom, r.right);
  call("dispbox", r.top, r.left, r.bottom, r.right, kSingleFrame);
  const int inner = r.right - r.left - 1;
  std::string ruler;
  while (std::ssize(ruler) < inner) ruler += kRuler;
  write_at(r.top, r.left + 1, ruler.substr(0, std::max(inner, 0)));
  const std::string_view help = kMemoHelp.substr(0, std::max(inner, 0));
  write_at(r.bottom, r.left + std::max(1, (inner - static_cast<int>(help.size())) / 2), help);
  call("setcolor", state.colours[kMemoText]);
  text = call("memoedit", text, r.top + 1, r.left + 1, r.bottom - 1, r.right - 1, true, Value(), kMemoLineLength);
  call("setfunction", kSaveKey);
  call("setcolor", colours);
  call("restscreen", r.top, r.left, r.bottom, r.right, under);
  call("setpos", row, col);
  return call("lastkey").integer_or(0) != key::escape;
}

std::string number_picture(int field) {
  const int length = call("fieldlen", field).integer(), decimals = call("fielddeci", field).integer();
  if (decimals <= 0) return std::string(std::max(length, 0), '#');
  return std::string(std::max(length - decimals - 1, 0), '#') + "." + std::string(decimals, '#');
}

Value yes_no_valid() {
  return make_block({.parameters = 1}, [](Block& b) -> Value {
    const std::string text = call("upper", call("alltrim", get(b.param(0), "buffer"))).string();
    return text == "Y" || text == "N" || text == "T" || text == "F";
  });
}

Value key_handler(Value (*body)(Block&)) { return make_block({.parameters = 3}, body); }

// A GET on the cell; answers whether it changed the value and was not left by Esc.
bool edit_in_get(Var value, const std::string& type, int field, Value row, Value col, Value browse) {
  const Held colours(call("setcolor"));
  const Held up(call("setkey", key::up)), down(call("setkey", key::down)), insert(call("setkey", key::insert));
  const Value moves = key_handler([](Block&) -> Value { return call("vgs_brwk"); });
  call("setkey", key::up, moves);
  call("setkey", key::down, moves);
  call("setkey", key::insert, key_handler([](Block&) -> Value { return call("vgs_brwi"); }));
  call("setcolor", state.colours[kEditedField]);
  Value picture, valid;
  Value at_col = col;
  if (type == "N" || type == "F" || type == "I") {
    picture = number_picture(field);
  } else if (type == "C" && call("fieldlen", field).integer() > kLongestShown) {
    picture = "@S77";
  } else if (type == "L") {
    value = value.is_true() ? "T" : "F";
    picture = "!";
    valid = yes_no_valid();
    at_col = col.integer() + get(send(browse, "getcolumn", field), "width").integer_or(1) - 1;
  }
  const Value access = dbedit::variable_block(value);
  const Value get_object = call("_tdvget_", row, at_col, "fieldVal", access, picture, valid);
  const Value list = make_array();
  if (get_object.is_object()) {
    list.append(get_object);
    send(get_object, "display");
  }
  call("readmodal", list);
  for (const Value object : list.elements()) send(object, "destroy");
  const bool saved = call("updated").is_true() && call("lastkey").integer_or(0) != key::escape;
  call("setkey", key::up, up);
  call("setkey", key::down, down);
  call("setkey", key::insert, insert);
  call("setcolor", colours);
  return saved;
}

// The value into the record: a new one at the end of the table, else the current one under its lock.
bool store(int field, Value value) {
  if (call("eof").is_true()) {
    if (!dbedit::append_blank()) return false;
    state.was_append_mode = false;
    call("fieldput", field, value);
    dbedit::release_appended(call("recno").integer());
    return true;
  }
  const browse::RecordLock lock;
  if (!lock.held()) return false;
  call("fieldput", field, value);
  return true;
}

}  // namespace

bool edit_field(int field, Value row, Value col, Value browse) {
  const Held exits(call("readexit", true)), colours(call("setcolor"));
  call("setcursor", 1);
  const std::string name = call("fieldname", field).string();
  Held value(call("fieldget", field));
  const std::string type = call("type", name).string();
  bool saved = type == "M" ? edit_memo(value) : edit_in_get(value, type, field, row, col, browse);
  if (saved && type == "L") {
    const std::string letter = call("upper", value).string();
    value = letter == "T" || letter == "Y";
  }
  if (saved) saved = store(field, value);
  call("setcolor", colours);
  call("setpos", row, col);
  call("setcursor", 0);
  call("readexit", exits);
  return saved;
}

// VGS_BRWK(x, x, x): Up or Down in a field edit saves the field; the browse then makes the move.
DV_PROCEDURE(vgs_brwk) {
  state.posted_move = call("lastkey").integer_or(0);
  _key_buf.append(key::enter);
  return {};
}

// VGS_BRWI(x, x, x): Insert in a field edit.
DV_PROCEDURE(vgs_brwi) {
  call("readinsert", !call("readinsert").is_true());
  show_status();
  return {};
}

}  // namespace dv::browse_command
