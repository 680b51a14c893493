// How tables and database commands report failures. Like every raise, these run the error block, which may close the
// table or BREAK, and otherwise return to a caller that goes on with its own failure path.
#pragma once

#include <string_view>

#include "core/author/value.h"
#include "core/error/numbers.h"
#include "core/util/format.h"

namespace dv {

// Fills the driver's `errinfo` object and sends the driver `error`. `operation` is a label such as "Eval()"; in `text`
// a ";" separates lines.
void diRuntimeError(Value driver, std::string_view operation, Err number, ErrorKind kind, std::string_view text,
                    SourceLine where = SourceLine::here());

// The same for the usual kind.
inline void diRuntimeError(Value driver, std::string_view operation, Err number, std::string_view text,
                           SourceLine where = SourceLine::here()) {
  diRuntimeError(driver, operation, number, ErrorKind::run_time, text, where);
}

// The codes of VGSPRGERR().
enum class CommandError {
  empty_field_list = 100001,
  file_name_expected,
  cannot_open_target,  // with the file's name
  block_expected,
  no_table,
  cannot_append,
  illegal_field_name,  // with the field's name
  cannot_open_source,  // with the file's name
};

// `command` is as the user writes it: "APPEND FROM". Answers false, which is what most commands then answer.
bool command_failed(CommandError error, std::string_view command, std::string_view name = {});

}  // namespace dv
