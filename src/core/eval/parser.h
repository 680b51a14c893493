#pragma once

#include "core/eval/scanner.h"
#include "core/eval/tree.h"

namespace dv::evaluator {

struct Parsed {
  Tree root;  // for a text that is malformed or nested too deeply, a node that raises 309
  Skipped skipped;
  bool well_formed = true;
};

enum class Grammar {
  full,
  without_blocks,  // for a text from a file: no code block, so that nothing in it runs but what it says at once
};

// Raises nothing, and keeps no view of the text.
Parsed parse(std::string_view text, Grammar grammar = Grammar::full);

}  // namespace dv::evaluator
