// Keeping the user company while the program waits for another process.
#pragma once

#include <string>

#include "core/author/value.h"
#include "db/engine/lock/primitives.h"

namespace dv {

// Adds a line to the protocol file, if the program has named one.
void OUTPROTOCO(const std::string& text);

// The number of the button that the user chose.
int USERACTION(const std::string& text, Value choices);

// The time between attempts: mostly a short sleep, and every few seconds a pop-up.
class RetryPrompt {
 public:
  void pause(const std::string& text);

  // Since the start, or since the user chose to try again.
  bool has_waited(double seconds) const { return round_.seconds() > seconds; }
  void try_again() { round_ = {}; }

  // " took 12.5 sec.", or an empty text when the whole wait is not worth mentioning.
  std::string duration_note() const;

 private:
  bool POPUPMESSA(const std::string& text);

  Stopwatch whole_, round_, since_popup_;
};

}  // namespace dv
