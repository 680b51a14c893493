// The standard reader, and what it does with a key.
#pragma once

#include "core/author/value.h"

namespace dv {

// `forced` makes Esc cancel whatever SET ESCAPE says, and the page keys go to the first and the last object.
enum class KeyRules { normal, forced };

// GETREADER(): edits one object. Answers the position in `list` of the object that was clicked instead, or 0.
int get_reader(Value object, Value list, KeyRules rules = KeyRules::normal);

// GETAPPLYKEY()
void apply_key(Value object, int key, KeyRules rules);

// Whether a reader reads with INKEY() and runs the SET KEY blocks itself, rather than through INKEYTRAP().
bool reader_runs_key_blocks();

// Within its scope the mouse object does not warn that there is no mouse.
class [[nodiscard]] QuietMouse {
 public:
  QuietMouse();
  QuietMouse(const QuietMouse&) = delete;
  ~QuietMouse();

 private:
  Held mouse_, warned_;
};

// A Get whose PICTURE says "@K".
bool clears_on_typing(Value object);

}  // namespace dv
