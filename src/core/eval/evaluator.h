// Evaluating text at run time. A text is parsed once and kept in a bounded cache, so evaluating the same key or filter
// for every record is cheap. After an error, which has been raised, the answer is `vgs_errval`.
#pragma once

#include <string_view>

#include "core/value/record.h"

namespace dv {

// The value of an expression, after macro substitution; "" for an empty text. The answer may be a variable, an element
// or a field itself. It leaves at most one temporary behind. The parameters of a running block are not visible.
DVvar* exp_eval(std::string_view text);
DVvar* exp_eval(const char* text);  // null raises 407

// The macro operator: `exp_eval` that also sees the parameters of the running macro block.
DVvar* vgsEvalString(std::string_view text);

// The block {|| expression }.
DVvar* vgsMakeCodeblock(std::string_view expression);

// A block of no parameters for a text that `file` holds, such as an index's key. The text must be one expression, with
// no code block and no macro in it: else 309 or 202, which name the file, and `vgs_errval`. Run, the expression may
// call only built-ins that compute a value (DV_PURE_BUILTIN) and the program's own functions, and may assign nothing;
// anything else raises 202, which names the file, and does not happen. Each run has one budget (core/value/budget.h).
DVvar* make_block_from_file(std::string_view expression, const std::string& file);

// How often such an expression has been refused something or has run out of its budget. An operator such as IF() may
// take the failure for a value, so this tells whether a trial run did what it may not.
int refusals_in_files();

// Runs the macro block argv[0] with the remaining arguments.
DVvar* rtee_blockeval(int argc, DVvar** argv);

// The function that a text names, with and without macro substitution. An unknown name raises 308 and gives a function
// that answers NIL.
Function csmacfun(std::string_view text);
Function csmacfun_name(std::string_view name);

// Sends the message that a text names after macro substitution. Self is argv[0].
DVvar* csnomcme(std::string_view text, bool super, int argc, DVvar** argv);

// The full name of a built-in that may be abbreviated to four letters or more; any other name as it is.
std::string_view vgsExpandShortName(std::string_view name);

}  // namespace dv
