// Values as lines of text, for debugging. Arrays and objects show each other, but only one level of nested objects is
// spelled out, so the text of a structure with cycles ends too.
#pragma once

#include <string>
#include <vector>

#include "core/author/args.h"

namespace dv {

using DisplayLines = std::vector<std::string>;

// The flags of __DISPLOBJ().
enum ShownMembers : int {
  kShowExported = 1,
  kShowOtherVariables = 2,
  kShowAccess = 4,
  kShowAssign = 8,
  kShowMethods = 16,
  kShowOverridden = 256,
  kRunAccess = 512,

  kShowClassOnly = 0,
  kShowData = kShowExported | kShowOtherVariables | kShowAccess,
  kShowUsual = 255,
  kShowAll = 4095,
};

// A line for each element of an array, the lines of an object, or one line for any other value. With `brief`, an object
// among the elements shows only its class.
DisplayLines value_lines(Value value, bool brief);

// The class line, then a line for each member that the flags select, after "label:".
DisplayLines object_lines(Value object, const std::string& label, int shown);

// "CLASS own ALIAS name INHERIT parent (addr: ...)"
std::string class_line(Value object);

std::string vgsObjAddrText(const DVvar* v);

// Appends `body` with `head` before its first line, and the others aligned under that.
void append_hanging(DisplayLines& lines, const std::string& head, const DisplayLines& body);

Value lines_as_array(const DisplayLines& lines);

// Print an array of lines, and answer it. With `hanging`, those after the first are indented.
Value print_lines(Value lines, bool hanging);
Value print_lines_as_errors(Value lines, bool hanging);

}  // namespace dv
