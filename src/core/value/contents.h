// The contents of a record apart from its identity (mode, holders, symbol, level). For the core alone.
//
// Freeing contents can run an `axit`. So they are always taken out of their record first: whatever runs then finds
// every record in a sound state.
#pragma once

#include "core/value/lifetime.h"

namespace dv {

inline constexpr const char* kForText = "for character variable";

// Copies the bits of the contents, without regard to who owns them.
inline void move_contents(DVvar& to, const DVvar& from) {
  to.VAR_TYPE = from.VAR_TYPE;
  to.dec = from.dec;
  to.len = from.len;
  to.payload = from.payload;
}

// Leaves `v` NIL and owning, and answers what it owned, for `free_contents`.
inline DVvar take_contents(DVvar& v) {
  DVvar taken{.VAR_LINKS = 1};
  if (!is_borrowed(v.VAR_STYPE)) move_contents(taken, v);
  // The contents of an empty record, written field by field: g++ builds a whole record to copy from.
  v.VAR_TYPE = Type::nil;
  v.dec = 0;
  v.len = 0;
  v.payload = {};
  v.VAR_STYPE = owning(v.VAR_STYPE);
  v.isNil = 0;
  return taken;
}

void free_owned_contents(DVvar& taken) noexcept;

inline void free_contents(DVvar& taken) noexcept {
  if (needs_freeing(taken.VAR_TYPE)) free_owned_contents(taken);
}

// For a record that is still used after an error, whose handler may drop its holders: the temporaries hold it too.
inline void keep_past_error(DVvar* v) {
  if (v->VAR_LINKS > 0) ++add_tmpvar(v)->VAR_LINKS;
}

// Keeps an array, object or block alive while code runs that may drop its other holders. It keeps the contents alone,
// and makes them a record only to free them.
class HeadKeeper {
 public:
  explicit HeadKeeper(const DVvar& v) : type_(v.VAR_TYPE), dec_(v.dec), len_(v.len), payload_(v.payload) {
    ++head()->ARR_LINKS;
  }
  HeadKeeper(const HeadKeeper&) = delete;
  // Giving back one of several holders of an array or block frees nothing; only an object's release is traced.
  ~HeadKeeper() {
    if (type_ != Type::object && head()->ARR_LINKS > 1 && !looks_on(Looking::shared_holders)) {
      --head()->ARR_LINKS;
    } else {
      give_back();
    }
  }

  ARR_HEAD* head() const { return payload_.shared.head; }

 private:
  // Out of line, so that the record it makes takes no room on the stack of the code that the keeper spans: every
  // evaluation of a block is kept, and its stack decides how deeply evaluations nest.
  [[gnu::noinline]] void give_back() const {
    DVvar kept{.VAR_TYPE = type_, .dec = dec_, .len = len_, .VAR_LINKS = 1, .payload = payload_};
    free_owned_contents(kept);
  }

  Type type_;
  uint8_t dec_;
  int32_t len_;
  DVvar::Payload payload_;
};

}  // namespace dv
