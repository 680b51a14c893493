// Arrays and plain values as lines.
#include <algorithm>

#include "builtins/debug/display.h"
#include "builtins/value/introspection.h"
#include "core/runtime.h"

namespace dv {
namespace {

constexpr size_t kMostLines = 1000;

struct ArrayRequest {
  std::string indent;
  int first = 1;
  int last = kMaxElements;
  bool brief = false;
};

bool in_object = false;  // a nested object is being spelled out

DisplayLines nested_object_lines(Value object, const std::string& label, int shown) {
  const ScopedValue inside(in_object, true);
  return object_lines(object, label, shown);
}

std::string number_text(Value number) { return call("ltrim", number).string(); }
std::string transformed(Value value) { return std::string(call("transform", value).text_or("")); }

// `path` holds the arrays that are open; one that contains itself shows as {...}.
std::string resolvearr(Value value, std::vector<const ARR_HEAD*>& path);

std::string braced(Value array, std::vector<const ARR_HEAD*>& path) {
  if (std::ssize(path) >= kMaxArrayDepth || std::ranges::count(path, array->head()) > 0) return "{...}";
  path.push_back(array->head());
  std::string text = "{";
  const char* separator = "";
  for (const Value element : array.elements()) text += std::exchange(separator, ", ") + resolvearr(element, path);
  path.pop_back();
  return text + "}";
}

std::string resolvearr(Value value, std::vector<const ARR_HEAD*>& path) {
  const TemporaryScope temporaries;
  switch (type_letters(value).front()) {
    case 'A': return braced(value, path);
    case 'N': return number_text(value);
    case 'C': return "'" + value.string() + "'";
    case 'U': return "NIL";
    case 'L': return value.logical() ? ".T." : ".F.";
    case 'O': return class_line(value);
    case 'B': return "CodeBlock ";
    case 'S': return "Screen";
    default: return transformed(value);
  }
}

std::string plain_text(Value value) {
  if (value.is_nil()) return "NIL";
  if (value.is_numeric()) return number_text(value);
  if (value.is_block()) return transformed(value) + format("(%p -> %p)", value.record(), value->payload.shared.routine);
  return type_letters(value) == "C" ? "'" + transformed(value) + "'" : transformed(value);
}

DisplayLines element_lines(Value array, const ArrayRequest& request) {
  DisplayLines lines;
  std::vector<const ARR_HEAD*> path{array->head()};
  for (int i = request.first; i <= std::min(request.last, array.size()); ++i) {
    const Value element = array[i];
    const std::string head = request.indent + format("[%d] (%s) = ", i, type_letters(element).c_str());
    if (element.is_object() && !in_object) {
      append_hanging(lines, head, nested_object_lines(element, "", request.brief ? kShowClassOnly : kShowData));
    } else {
      lines.push_back(head + resolvearr(element, path));
    }
    if (lines.size() > kMostLines) {
      lines.push_back(" *** interrupted, more than 1000 displayed elements ***");
      break;
    }
  }
  return lines;
}

DisplayLines lines_of(Value value, const ArrayRequest& request) {
  const TemporaryScope temporaries;
  if (value.is_array()) return element_lines(value, request);
  if (!value.is_object()) return {request.indent + "(" + type_letters(value) + ") = " + plain_text(value)};
  return in_object ? DisplayLines{class_line(value)} : nested_object_lines(value, request.indent, kShowData);
}

Value displayed(Args args) {
  return lines_as_array(lines_of(args[0], {.indent = std::string(args.text_or(1, "")),
                                           .first = std::max(args.integer_or(2, 1), 1),
                                           .last = args.integer_or(3, kMaxElements),
                                           .brief = args.logical_or(4, false)}));
}

}  // namespace

DisplayLines value_lines(Value value, bool brief) { return lines_of(value, {.indent = "", .brief = brief}); }

// __DISPLARR(x, [cIndent], [nStart], [nEnd], [lShort]): an array of lines.
DV_BUILTIN(__displarr) { return displayed(args); }
DV_ALIAS(_displarr, __displarr);

// _DISPLARRS(x, ...): the same, and prints them.
DV_BUILTIN(_displarrs) { return print_lines(displayed(args), false); }

// _DISPLARRE(x, ...): the same, on standard error.
DV_BUILTIN(_displarre) { return print_lines_as_errors(displayed(args), false); }
DV_ALIAS(_displarr_, _displarre);

}  // namespace dv
