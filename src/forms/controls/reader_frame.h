// The frame that every reader of a control shares: the class check, the focus, keys one after the other until one
// leaves the object, and the exit state that says how it was left.
//
// A reader is a class derived from `ControlReading` and a procedure that runs it:
//
//   class ButtonReading : public ControlReading {
//    public:
//     explicit ButtonReading(Value button) : ControlReading(button, kTraits) {}
//
//    private:
//     static constexpr ReaderTraits kTraits{.title = "PushButtonHandler", .accepts = is_push_button};
//     static const KeyRule<ButtonReading> kKeys[];
//
//     Step handle(int key) override;
//     Step press(int key);
//   };
//
//   const KeyRule<ButtonReading> ButtonReading::kKeys[] = {
//       {{.codes = {key::escape}}, ExitState::escape},  // sets the state and leaves
//       {{.codes = {key::enter}, .characters = " "}, {}, &ButtonReading::press},
//   };
//
//   Step ButtonReading::handle(int key) { return dispatch(kKeys, key); }  // where the table is complete
//
//   DV_PROCEDURE(pushbuttha) { return ButtonReading(frame.args[0]).run(); }
//
// `run` answers NIL after error 312 for an object of another class, and sends it nothing. Otherwise it sends
// `setfocus` and `display`, takes the in-READ flag, calls `start`, hands each key to `handle` until that answers
// `Step::leave`, calls `finish`, puts -9 into `exitstate` when the object was not read by READ (unless the traits
// say otherwise), sends `killfocus`
// and answers `answer()`, by default the object's `buffer`. Inside READ the exit state that the reader leaves tells
// READ where to go; one that stays -1 counts as enter, and 0 makes READ run the reader again.
//
// A key comes from the object's `keypress` first when the traits say so, else from INKEYTRAP(). When no key can come
// any more (the end of piped input, or an empty type-ahead buffer in basic mode) the reader is given Esc, and is left
// with the exit state escape should its table not leave on Esc, so that no reader waits for ever.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "forms/exit_state.h"

namespace dv::controls {

enum class Step { read_on, leave };

// What a reader is and where its keys come from.
struct ReaderTraits {
  const char* title;               // the reader's name in its error text
  bool (*accepts)(Value object);   // the classes that it reads
  int event_mask = 0;              // of INKEYTRAP(); 0 passes none
  bool takes_keypress = false;     // a number in the object's `keypress` is the next key
  bool empties_typeahead = false;  // after `start`, and after `killfocus` (then it takes one more key)
  bool marks_unread = true;        // -9 in `exitstate` at the end when READ did not start the reader
};

// Which keys a rule of a key table is about.
struct KeySet {
  std::array<int, 8> codes{};        // unused places are 0, which no key has
  std::string_view characters = {};  // keys 1 to 255 of these characters
  bool (*test)(int key) = nullptr;   // for keys that a setting lists

  bool has(int key) const;
};

// The keys by which the readers of single buttons leave their object, each set with one exit state.
namespace button_keys {
inline constexpr KeySet escape{.codes = {key::escape}};
inline constexpr KeySet down{.codes = {key::down, key::right, key::ctrl_down, key::ctrl_right, key::tab}};
inline constexpr KeySet up{.codes = {key::up, key::left, key::ctrl_up, key::ctrl_left, key::shift_tab}};
inline constexpr KeySet top{.codes = {key::home, key::ctrl_home}};
inline constexpr KeySet bottom{.codes = {key::end, key::ctrl_end}};
inline constexpr KeySet write{.codes = {key::page_up, key::page_down}};  // not Ctrl+PgUp and Ctrl+PgDn
}  // namespace button_keys

// One rule of a key table. A rule without an action sets `leaves_with` and leaves.
template <class R>
struct KeyRule {
  KeySet keys;
  ExitState leaves_with = ExitState::stay;
  Step (R::*action)(int key) = nullptr;
};

class ControlReading {
 public:
  ControlReading(Value object, const ReaderTraits& traits) : object_(object), traits_(traits) {}
  ControlReading(const ControlReading&) = delete;
  virtual ~ControlReading() = default;

  // The object's `buffer`, or NIL when it is not one of the reader's classes.
  Value run();

 protected:
  virtual void start() {}  // after the focus came and the in-READ flag was taken
  virtual Step handle(int key) = 0;
  virtual void finish() {}  // before `killfocus`
  // The next key: by default as the traits say. A reader with a wait of its own gives Esc once no key can come.
  virtual int next_key();
  // What `run` answers: by default the object's `buffer`.
  virtual Value answer() const { return get(object_, "buffer"); }

  Value object() const { return object_; }
  bool in_read() const { return in_read_; }  // `exitstate` was a number of -1 or more on entry

  Step leave(ExitState state) const;
  void set_state(ExitState state) const;

  // `hittest` where the mouse is, or where it was last clicked: 0 when the point is not on the object.
  int hit_at_mouse() const;
  int hit_at_click() const;

  // The first rule that has the key acts on it. A key that no rule has is passed over.
  template <class R, size_t N>
  Step dispatch(const KeyRule<R> (&table)[N], int key) {
    for (const KeyRule<R>& rule : table) {
      if (!rule.keys.has(key)) continue;
      return rule.action != nullptr ? (static_cast<R&>(*this).*rule.action)(key) : leave(rule.leaves_with);
    }
    return Step::read_on;
  }

  // Whether a rule of the table has the key.
  template <class R, size_t N>
  static bool covers(const KeyRule<R> (&table)[N], int key) {
    return std::ranges::any_of(table, [key](const KeyRule<R>& rule) { return rule.keys.has(key); });
  }

 private:
  const Value object_;
  const ReaderTraits& traits_;
  bool in_read_ = false;
  bool ran_dry_ = false;  // no key can come any more
};

// False once no key can come: at the end of piped input, in basic mode when the type-ahead buffer is empty, and in
// every mode during an end that a signal asked for, unless keys were typed ahead.
bool key_can_come();
// What a reader takes for the key once none can come: Esc, or during that end `key_for_asked_end`'s answer.
int key_when_none_comes();

// A key wait in slices, so that the end of input is seen while it waits: the key from `wait`(seconds), or Esc once
// no key can come, which during an end that a signal asked for is `key_for_asked_end`'s. `ran_dry` tells which.
int key_or_escape(const std::function<Value(Value seconds)>& wait, bool& ran_dry);

// The text of error 312 for an object that a reader does not read: "<title>(): wrong object class - " and the
// object's first class name, or "not object".
std::string wrong_class_text(const char* title, Value object);

// ISOBJCLASS(object, name): of that class or of one derived from it.
bool is_of_class(Value object, const char* class_name);

// What a setting lists: an array of key codes.
bool setting_lists(int setting, int key);

}  // namespace dv::controls
