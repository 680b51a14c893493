// The class `_Get`: moving, typing and deleting in the buffer.
#include "builtins/picture/say.h"
#include "core/keyboard/key_buffer.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "forms/exit_state.h"
#include "forms/get/engine.h"

namespace dv {
namespace {

using namespace get_ivar;

// ---- Moving ----

void move_to(Get self, int pos, const char* caller, Scrolling scrolling = Scrolling::when_needed) {
  if (dvi_g_setnewpos(self, pos, scrolling)) dvi_g_display(self, Showing::buffer, caller);
  dvi_g_setcursor(self);
}

void redraw(Get self, const char* caller) {
  dvi_g_display(self, Showing::buffer, caller);
  dvi_g_setcursor(self);
}

void redraw_at(Get self, int pos, const char* caller) {
  dvi_g_setnewpos(self, pos);
  redraw(self, caller);
}

// The start of the word that `pos` lies in, or else of the word before it.
int word_start(const EditBuffer& buffer, int pos) {
  while (pos > 0 && !buffer.in_word(pos)) --pos;
  while (buffer.in_word(pos - 1)) --pos;
  return pos;
}

int next_word(const EditBuffer& buffer, int pos) {
  while (buffer.in_word(pos)) ++pos;
  while (buffer.holds(pos) && !buffer.in_word(pos)) ++pos;
  return pos;
}

void home(Get self) {
  const EditBuffer buffer = self.buffer();
  int pos = buffer.editable_from(0);
  while (self.is(kHomeToCharacter) && buffer.holds(pos) && buffer.text[pos] == ' ') pos = buffer.editable_from(pos + 1);
  if (!buffer.holds(pos)) pos = buffer.editable_from(0);
  move_to(self, buffer.holds(pos) ? pos : 0, "get:Home()", Scrolling::recentre);
}

void end(Get self) {
  const EditBuffer buffer = self.buffer();
  const int behind = self.is(kEndToCharacter) ? static_cast<int>(right_trimmed(buffer.text).size()) : buffer.size();
  const int pos = std::min(buffer.editable_from(behind), buffer.editable_before(buffer.size()));
  move_to(self, std::max(pos, 0), "get:End()", Scrolling::recentre);
}

// Without SET CONFIRM a step over the edge leaves the Get.
void step_to(Get self, int pos, ExitState over_the_edge, const char* caller) {
  if (self.buffer().holds(pos)) {
    move_to(self, pos, caller);
  } else if (!flags.confirm) {
    self[kExitState] = over_the_edge;
  }
}

void left(Get self) {
  self[kClear] = false;
  step_to(self, self.buffer().editable_before(self.position()), ExitState::up, "get:Left()");
}

void right(Get self) {
  step_to(self, self.buffer().editable_from(self.position() + 1), ExitState::down, "get:Right()");
}

void word_left(Get self) {
  if (self.position() > 0) move_to(self, word_start(self.buffer(), self.position() - 1), "get:WordLeft()");
}

void word_right(Get self) {
  const EditBuffer buffer = self.buffer();
  if (!buffer.holds(self.position())) return;
  move_to(self, std::min(next_word(buffer, self.position()), buffer.size() - 1), "get:WordRight()");
}

// The character of the last key, normally the separator that asked for this move, or else the next separator. What was
// typed so far is moved up to it.
void to_decimal_position(Get self) {
  EditBuffer buffer = self.buffer();
  if (!is_numeric(buffer.type)) return;
  const int pos = self.position(), point = self.count_of(kDecimalPosition);
  const char typed = static_cast<char>(last_keys.at(0));
  size_t found = buffer.text.find(typed, pos);
  if (found == std::string::npos) found = buffer.mask.find_first_of(".,", pos);
  if (found == std::string::npos) return;

  int target = static_cast<int>(found);
  if (point == 0 || target < point) {
    if (dvi_g_shift_right(buffer, 0, pos - 1, target - 1)) self[kChanged] = true;
    self.keep(buffer);
    ++target;
  }
  redraw_at(self, std::min(target, buffer.size() - 1), "get:ToDecPos()");
}

// ---- Typing ----

Value type_argument(Method& m, Typed (*type)(Get, std::string_view), const char* caller, const char* usage) {
  if (!m.args.is_text(1) || !m.args.has(1)) {
    vgs_rte(Err::developer_warning, format("%s needs parameter, ignored.", usage));
    return vgs_errval;
  }
  const Get self(m.self);
  const Typed typed = type(self, m.args[1].string());
  if (typed.taken > 0) {
    redraw_at(self, typed.position, caller);
    self[kTypeOut] = typed.ran_over;
  }
  return self;
}

Value insert(Method& m) { return type_argument(m, dvi_get_insert, "get:Insert()", "get:insert(CharKey)"); }

Value overstrike(Method& m) {
  return type_argument(m, dvi_get_overstrike, "get:OverStrike()", "get:OverStrike(CharKey)");
}

// ---- Deleting ----

void keep_edit(Get self, const EditBuffer& buffer, bool changed) {
  self.keep(buffer);
  if (changed) self[kChanged] = true;
  dvi_g_recheck_date(self);
}

void delete_at(Get self, int pos, Deletion how, const char* caller) {
  EditBuffer buffer = self.buffer();
  if (!buffer.holds(pos)) return;
  keep_edit(self, buffer, dvi_g_delete(buffer, pos, self.count_of(kDecimalPosition), how));
  redraw_at(self, how == Deletion::backspace ? pos : self.position(), caller);
}

void delete_text(Get self, int from, int to, const char* caller) {
  EditBuffer buffer = self.buffer();
  if (!is_text(buffer.type) || !buffer.holds(from)) return;
  keep_edit(self, buffer, dvi_g_dele_char(buffer, from, to));
  redraw_at(self, from, caller);
}

void backspace(Get self) {
  const EditBuffer buffer = self.buffer();
  if (self.position() == 0 || buffer.type == Type::logical) return;
  const int target = buffer.editable_before(glyph_start(buffer.text, self.position() - 1) + 1);
  if (target < 0) self[kTypeOut] = true;
  delete_at(self, target, Deletion::backspace, "get:BackSpace()");
}

void delete_here(Get self) { delete_at(self, self.position(), Deletion::forward, "get:Delete()"); }

void delete_left(Get self) {
  delete_at(self, self.buffer().editable_before(self.position()), Deletion::forward, "get:DelLeft()");
}

void delete_right(Get self) {
  delete_at(self, self.buffer().editable_from(self.position() + 1), Deletion::forward, "get:DelRight()");
}

void delete_to_end(Get self) {
  EditBuffer buffer = self.buffer();
  if (!buffer.holds(self.position())) return;
  dvi_g_clear_from(buffer, self.position());
  self[kClear] = false;
  keep_edit(self, buffer, true);
  redraw(self, "get:DelEnd()");
}

void delete_word_left(Get self) {
  const int pos = self.position();
  if (pos > 0) delete_text(self, word_start(self.buffer(), pos), pos, "get:DelWordLeft()");
}

void delete_word_right(Get self) {
  delete_text(self, self.position(), next_word(self.buffer(), self.position()), "get:DelWordRight()");
}

}  // namespace

void add_editing_methods(Class& c) {
  c.method("home", get_method<home>)
      .method("end", get_method<end>)
      .method("left", get_method<left>)
      .method("right", get_method<right>)
      .method("wordleft", get_method<word_left>)
      .method("wordright", get_method<word_right>)
      .method("todecpos", get_method<to_decimal_position>)
      .method("insert", insert, 1)
      .method("overstrike", overstrike, 1)
      .method("backspace", get_method<backspace>)
      .method("delete", get_method<delete_here>)
      .method("delleft", get_method<delete_left>)
      .method("delright", get_method<delete_right>)
      .method("delend", get_method<delete_to_end>)
      .method("delwordlef", get_method<delete_word_left>)
      .method("delwordrig", get_method<delete_word_right>)
      .method("delwordleft", get_method<delete_word_left>)
      .method("delwordright", get_method<delete_word_right>);
}

}  // namespace dv
