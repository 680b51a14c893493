// LOCATE and CONTINUE on a driver's table, whose area is the current one. Each sets FOUND and answers it.
#pragma once

#include "db/drivers/scope.h"

namespace dv {

// What a table keeps of a LOCATE: the block that answers whether a record is to be passed over.
Value make_locate_block(Value for_block);
// What a locate block answers, from its condition: .NOT. of the condition's answer.
DVvar* passed_over(Value condition);
// The condition of a block that make_locate_block made, for a walk that evaluates it without the block around it; NIL
// for any other block.
Value locate_condition(Value block);

// Walks from the current record to the first that the locate block does not pass over. The scope has no FOR.
bool search_from_here(Value driver, Value locate_block, const CommandScope& scope);

// The same from the next record to the end.
bool continue_search(Value driver, Value locate_block);

}  // namespace dv
