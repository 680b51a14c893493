#include "builtins/text/replace.h"

#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t npos = std::string_view::npos;

constexpr int kWorkerLimit = 100000;

constexpr std::string_view kEscapedSemicolon = "\\;";
constexpr std::string_view kSemicolonMarker = ">|seMic|<";

// Where the wanted occurrences begin.
std::vector<size_t> find_all(std::string_view text, std::string_view search, Occurrences which) {
  if (search.empty() || which.first < 1) return {};
  if (which.ignore_case) return find_all(lower_case(text), lower_case(search), {which.first, which.count});
  std::vector<size_t> starts;
  int number = 0;
  for (size_t at = first_occurrence(search, text); at != npos && std::ssize(starts) < which.count;
       at = first_occurrence(search, text, at + search.size())) {
    if (++number >= which.first) starts.push_back(at);
  }
  return starts;
}

size_t spliced_length(std::string_view text, size_t count, size_t removed, std::string_view replacement) {
  return text.size() - count * removed + count * replacement.size();
}

// Writes the text to `out`, with the replacement in place of `removed` characters at each start.
void splice(char* out, std::string_view text, std::span<const size_t> starts, size_t removed,
            std::string_view replacement) {
  size_t done = 0;
  for (size_t start : starts) {
    out += text.copy(out, start - done, done);
    out += replacement.copy(out, npos);
    done = start + removed;
  }
  text.copy(out, npos, done);
}

enum class Nul { ends_text, is_ordinary };

Value replace_in_arguments(Args args, int count, Nul nul) {
  if (!args.is_text(0) || !args.is_text(1)) return vgs_errval;
  const auto text_of = [&](int i) {
    return nul == Nul::ends_text ? until_nul(args.text_or(i, "")) : args.text_or(i, "");
  };
  const std::string_view text = text_of(0), search = text_of(1), replacement = text_of(2);
  const auto starts = find_all(text, search, {args.integer_or(3, 1), count, args.logical_or(5, false)});
  // Unchanged, the text is still measured as the replacement measures it.
  if (starts.empty()) return text.size() < args.text(0).size() ? Value(text) : snapshot(args[0]);

  DVvar* result = cre_tmpvar();
  char* out = resize_text(result, spliced_length(text, starts.size(), search.size(), replacement));
  if (!out) return vgs_errval;
  splice(out, text, starts, search.size(), replacement);
  return result;
}

Value length_aware_strtran(Args args) {
  return replace_in_arguments(args, args.integer_or(4, kWorkerLimit),
                              switches[Switch::zerobyte] ? Nul::is_ordinary : Nul::ends_text);
}

bool holds_nul(Value value) { return value.text_or("").find('\0') != npos; }

std::string with_semicolons_restored(std::string_view line) {
  return replaced(replaced(line, kSemicolonMarker, ";"), kEscapedSemicolon, ";");
}

}  // namespace

std::string replaced(std::string_view text, std::string_view search, std::string_view replacement, Occurrences which) {
  const auto starts = find_all(text, search, which);
  std::string result(spliced_length(text, starts.size(), search.size(), replacement), '\0');
  splice(result.data(), text, starts, search.size(), replacement);
  return result;
}

std::vector<std::string> split_text(std::string_view text, int parts) {
  std::string marked = replaced(replaced(text, kEscapedSemicolon, kSemicolonMarker), "\\n", ";");
  std::ranges::replace(marked, '\n', ';');

  std::vector<std::string> lines;
  for (std::string_view rest = marked; !rest.empty();) {
    const size_t end = rest.find(';');
    lines.push_back(with_semicolons_restored(rest.substr(0, end)));
    if (end == npos) break;
    rest.remove_prefix(end + 1);
    if (rest.empty() || rest == ";") rest = " ";
  }
  if (parts >= 0) lines.resize(parts);
  return lines;
}

// STRTRAN(cText, cSearch, [cReplace], [nFirst], [nCount], [lIgnoreCase]): a count below 1 is 1.
DV_PURE_BUILTIN(strtran) {
  if (switches[Switch::zerobyte] && (holds_nul(args[0]) || holds_nul(args[1]))) return length_aware_strtran(args);
  return replace_in_arguments(args, std::max(args.integer_or(4, kStrtranLimit), 1), Nul::ends_text);
}

// _STRTRAN(cText, cSearch, [cReplace], [nFirst], [nCount], [lIgnoreCase]): a count below 1 replaces nothing.
DV_PURE_BUILTIN(_strtran) { return length_aware_strtran(args); }

// __SPLITTXT(cText, [nParts]): the lines of a message, as an array.
DV_PROCEDURE(__splittxt) {
  const Var text = frame.param(0, Type::text);
  const int parts = frame.optional_param(1, Type::integer).is_nil() ? -1 : frame.param(1).integer_or(-1);
  const Value lines = make_array();
  if (!text.is_text()) return lines;
  for (const std::string& line : split_text(text.text(), std::min(parts, kMaxElements))) lines.append(line);
  return lines;
}

}  // namespace dv
