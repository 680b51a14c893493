// DBEDIT's columns: the expressions, the lists that give each column its heading, picture and separators, and the
// column objects made from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/browse/dbedit/dbedit.h"

namespace dv::dbedit {

struct ColumnText {
  std::string expression;  // its literals as they were given
  std::string heading;     // all in capitals
};

// Empty when none is given, or when nothing usable is.
std::vector<ColumnText> column_texts(Value given);

struct ColumnLists {
  const std::vector<ColumnText>& texts;
  Value pictures, headings, head_seps, col_seps, foot_seps, footings, edit;
};

// False after an error that ends DBEDIT().
bool add_columns(DbEdit& edit, const ColumnLists& lists);
void finish_setup(DbEdit& edit, Value head_sep, Value col_sep, Value foot_sep);

// The text with its "&" macros substituted, as the expressions and names given as texts are taken.
std::string substituted(std::string_view text);

// Raises the error through the error block, with "DBEDIT() " before the text and the caller as the place. NIL.
Value raise_dbedit_error(int code, const std::string& text);

}  // namespace dv::dbedit
