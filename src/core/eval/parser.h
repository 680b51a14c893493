#pragma once

#include "core/eval/scanner.h"
#include "core/eval/tree.h"

namespace dv::evaluator {

struct Parsed {
  Tree root;  // for a text that is malformed or nested too deeply, a node that raises 309
  Skipped skipped;
};

// Raises nothing, and keeps no view of the text.
Parsed parse(std::string_view text);

}  // namespace dv::evaluator
