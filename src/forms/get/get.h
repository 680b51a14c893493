// The instance variables of `_Get`, which hold all the state of the editing engine.
#pragma once

#include <string>

#include "core/runtime.h"
#include "forms/get/edit_buffer.h"

namespace dv {

inline constexpr TraceBits kTraceGet = mask1(0x10);

namespace get_ivar {

// The variable.
inline constexpr Ivar kBlock{"bblock"}, kStatementBlock{"_block_get"}, kName{"name"}, kSubscript{"subscript"};
inline constexpr Ivar kBinding{"_var_ptr"};  // a block whose one captured variable is the Get's, or NIL
inline constexpr Ivar kAccessPath{"_var_kind"}, kType{"ctype"}, kVariableMode{"_var_stype"}, kOriginal{"voriginal"};

// The PICTURE, and what was derived from it when the Get took the focus.
inline constexpr Ivar kPicture{"picture"}, kFunctions{"_picfunc"}, kMask{"_pictmask"}, kMaskLength{"_pictlen"};
inline constexpr Ivar kScrollWidth{"_scrollwid"}, kEuropean{"_euronum"}, kPassword{"_password"};
inline constexpr Ivar kDecimalPosition{"decpos"};  // from 1; 0 for none

// Editing. Buffer positions count from 0.
inline constexpr Ivar kBuffer{"cbuffer"}, kPosition{"ipos"}, kFirstShown{"_buf_off"}, kShownWidth{"_buff_lng"};
inline constexpr Ivar kHasFocus{"lhasfocus"}, kChanged{"lchanged"}, kClear{"clear"}, kMinus{"minus"};
inline constexpr Ivar kTypeOut{"typeout"}, kRejected{"rejected"}, kBadDate{"baddate"}, kEmptyDate{"emptydate"};
inline constexpr Ivar kHomeToCharacter{"home2char"}, kEndToCharacter{"end2char"};

// Appearance.
inline constexpr Ivar kRow{"nrow"}, kColumn{"ncol"}, kColors{"colorspec"}, kFocusColor{"_colorsel"};
inline constexpr Ivar kCaption{"caption"}, kMessage{"cbmessage"}, kTooltip{"_tooltip"}, kErasesAtEnd{"ldestroyax"};
inline constexpr Ivar kGuiColumn{"guicol"}, kGuiCaption{"guicaption"}, kGuiCaptionPicture{"guicappict"};

// READ.
inline constexpr Ivar kExitState{"exitstate"}, kEnabled{"getenabled"}, kWhen{"preblock"}, kValid{"postblock"};
inline constexpr Ivar kReader{"reader"}, kHandler{"bhandler"};

}  // namespace get_ivar

// A look at a `_Get` object.
class Get : public Value {
 public:
  explicit Get(Value object) : Value(object) {}

  std::string text_of(Ivar variable) const { return std::string((*this)[variable].text_or("")); }
  int count_of(Ivar variable) const { return (*this)[variable].integer_or(0); }
  bool is(Ivar flag) const { return (*this)[flag].is_true(); }

  // Stores past the variable's fixed type.
  void force(Ivar variable, Value value) const {
    const ScopedValue unprotected(vgs_assign_ok, true);
    (*this)[variable] = value;
  }

  Type edited_type() const { return static_cast<Type>(text_of(get_ivar::kType)[0]); }
  int position() const { return count_of(get_ivar::kPosition); }
  double row() const { return (*this)[get_ivar::kRow].number_or(0); }
  double column() const { return (*this)[get_ivar::kColumn].number_or(0); }

  // A copy to work on; `keep` stores its text again.
  EditBuffer buffer() const { return {text_of(get_ivar::kBuffer), text_of(get_ivar::kMask), edited_type()}; }
  void keep(const EditBuffer& edited) const { (*this)[get_ivar::kBuffer] = edited.text; }
};

// The members of `_Get`, by topic.
void add_focus_methods(Class& c);
void add_editing_methods(Class& c);

// Makes a routine on a Get a method that answers self.
template <void (*routine)(Get)>
void get_method(Method& m) {
  routine(Get(m.self));
}

}  // namespace dv
