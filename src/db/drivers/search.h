// LOCATE and CONTINUE on a driver's table, whose area is the current one. Each sets FOUND and answers it.
#pragma once

#include <optional>
#include <string_view>

#include "core/author/procedure.h"
#include "db/drivers/scope.h"

namespace dv {

// What a table keeps of a LOCATE: the block that answers whether a record is to be passed over.
Value make_locate_block(Value for_block);
// What a locate block answers, from its condition: .NOT. of the condition's answer.
DVvar* passed_over(Value condition);
// The condition of a block that make_locate_block made, for a walk that evaluates it without the block around it; NIL
// for any other block.
Value locate_condition(Value block);

// The body of the native block {|| text $ field}, where the block captures the symbol of the field's name and the text.
Value field_holds_text(Block& b);

// What a block with that body looks for, for a walk that knows where the field lies in a record.
struct TextInField {
  int symbol;
  std::string_view text;  // the block's own, which lives as long as the block
};
// Nothing for any other block.
std::optional<TextInField> text_sought(Value block);

// Walks from the current record to the first that the locate block does not pass over. The scope has no FOR.
bool search_from_here(Value driver, Value locate_block, const CommandScope& scope);

// The same from the next record to the end.
bool continue_search(Value driver, Value locate_block);

}  // namespace dv
