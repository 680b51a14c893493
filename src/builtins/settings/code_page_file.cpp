#include "builtins/settings/code_page_file.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "core/file/open.h"
#include "core/language/code_page.h"
#include "core/runtime.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr TraceBits kTraceCodePages = mask3(0x02000000);
constexpr int kHighestCode = 255;
constexpr int kAnyDigits = 99;
constexpr std::string_view kSpaces = " \t";

// What is wrong with a line: a warning that takes the file's name and the line's number. Null for nothing.
using Fault = const char*;
constexpr Fault kUnknownSection = "DV_SET('ansi2oem',%s);error at line# %d: unknown identifier";
constexpr Fault kNoSection = "DV_SET('ansi2oem',%s);error at line# %d: no identifier";
constexpr Fault kValueError = "DV_Set('ansi2oem',%s);value error at line# %d";
constexpr Fault kSyntaxError = "DV_Set('ansi2oem',%s);syntax error at line# %d";

struct Section {
  std::string_view heading;
  CodeTable CodePages::*table;
  const char* trace_format;

  bool is_required() const { return table != &CodePages::draw_text; }
  bool allows(int64_t value) const {
    if (is_required()) return value == kNoEquivalent || std::abs(value) <= kHighestCode;
    return value == 0 || (value >= kFirstDrawCode && value <= kLastDrawCode);
  }
};

constexpr Section kSections[] = {
    {":pc8_to_iso", &CodePages::pc8_to_iso, " [%3d] = %4d=0x%2X orig = %4d=0x%2X\n"},
    {":iso_to_pc8", &CodePages::iso_to_pc8, " [%3d] = %4d=0x%X orig = %4d=0x%X\n"},
    {":pc8_draw_text", &CodePages::draw_text, " [%3d] = %4d orig = %4d\n"},
};

// The right side of a data line: an operation on the code, or '=' for the operand itself.
struct Formula {
  char operation;
  int64_t operand;

  int64_t value_for(int code) const {
    switch (operation) {
      case '+': return code + operand;
      case '-': return code - operand;
      case '&': return code & operand;
      case '|': return code | operand;
      default: return operand;
    }
  }
};

Fault read_formula(std::string_view text, Formula& formula) {
  if (text.find_first_of("-0123456789*") != 0) return kSyntaxError;
  if (text == "*") {
    formula = {'+', 0};
  } else if (text[0] != '*') {
    formula = {'=', vgs_atoin(text, kAnyDigits)};
  } else {
    if (text.find_first_of("+-&|") != 1) return kSyntaxError;
    formula = {text[1], vgs_atoin(text.substr(2), kAnyDigits)};
    if (formula.operand == 0) return kValueError;
  }
  return nullptr;
}

// Works on a copy of the tables in force.
class Reader {
 public:
  Reader() {
    std::iota(pages_.pc8_to_iso.begin(), pages_.pc8_to_iso.end(), 0);
    pages_.iso_to_pc8 = pages_.pc8_to_iso;
  }

  Fault take_line(std::string_view line) {
    line = trimmed(line.substr(0, line.find('#')), kSpaces);
    if (line.empty()) return nullptr;
    if (line[0] == ':') return open_section(line);
    return is_ascii_digit(line[0]) ? take_data(line) : kSyntaxError;
  }

  bool has_seen(const Section& section) const { return std::ranges::count(seen_, &section) > 0; }
  const CodePages& pages() const { return pages_; }

 private:
  Fault open_section(std::string_view line) {
    const auto* section = std::ranges::find_if(kSections, [&](auto& known) { return line.starts_with(known.heading); });
    if (section == std::end(kSections)) return kUnknownSection;
    seen_.push_back(section);
    if (!section->is_required()) pages_.draw_text_loaded = true;
    return nullptr;
  }

  Fault take_data(std::string_view line) {
    if (std::ranges::none_of(seen_, &Section::is_required)) return kNoSection;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return kSyntaxError;
    const size_t dash = line.find('-');
    const int first = vgs_atoin(line, kAnyDigits);
    const int last = dash < colon ? vgs_atoin(line.substr(dash + 1), kAnyDigits) : first;
    if (first > last || last > kHighestCode) return kValueError;

    Formula formula{};
    if (const Fault fault = read_formula(left_trimmed(line.substr(colon + 1), kSpaces), formula)) return fault;
    const Section& section = *seen_.back();
    for (int code = first; code <= last; ++code) {
      if (!section.allows(formula.value_for(code))) return kValueError;
      (pages_.*section.table)[code] = static_cast<int32_t>(formula.value_for(code));
    }
    return nullptr;
  }

  CodePages pages_ = code_pages;
  std::vector<const Section*> seen_;  // the last one is being read
};

void trace_changes(const Section& section, const CodeTable& before, const CodeTable& after) {
  if (before == after) return;
  trace("table '%s' changed:\n", section.heading.substr(1).data());
  const auto as_byte = [](int32_t value) { return value < 0 ? kHighestCode : value; };
  for (int code = 0; code <= kHighestCode; ++code) {
    if (before[code] == after[code]) continue;
    if (section.is_required()) {
      trace(section.trace_format, code, after[code], as_byte(after[code]), before[code], as_byte(before[code]));
    } else {
      trace(section.trace_format, code, after[code], before[code]);
    }
  }
}

void install(CodePages pages) {
  pages.lowest_draw_code = pages.highest_draw_code = 0;
  for (int code = 1; code <= kHighestCode; ++code) {
    if (pages.draw_text[code] <= 0) continue;
    if (pages.lowest_draw_code == 0) pages.lowest_draw_code = code;
    pages.highest_draw_code = code;
  }
  for (const Section& section : kSections) {
    if (kTraceCodePages.on()) trace_changes(section, code_pages.*section.table, pages.*section.table);
  }
  code_pages = pages;
}

bool refuse(const std::string& warning) {
  vgs_rte(Err::developer_warning, warning);
  return false;
}

bool load(const std::string& name, std::string_view contents) {
  Reader reader;
  for (int number = 1; std::string_view line : split_lines(contents)) {
    if (const Fault fault = reader.take_line(line)) return refuse(format(fault, name.c_str(), number));
    ++number;
  }
  bool complete = true;
  for (const Section& section : kSections) {
    if (!section.is_required() || reader.has_seen(section)) continue;
    complete =
        refuse(format("DV_Set('ansi2oem',%s);table/identifier '%s' not found", name.c_str(), section.heading.data()));
  }
  if (complete) install(reader.pages());
  return complete;
}

}  // namespace

bool vgsLoadAnsi2OemFile(const std::string& name, platform::Handle file) {
  const FoundFile found =
      file.is_open() || name.empty() ? FoundFile() : open_fil_search(name, {}, {.terminal_file = true});
  const auto contents = (found ? platform::Handle(found.file) : file).read_to_end();
  if (!contents) return refuse(format("DV_Set('ansi2oem',%s) file not available/accessible, ignoring", name.c_str()));
  return load(name, *contents);
}

// ANSI2OEM(cText, [nMode | lStrict], [cFill]): the text converted from ISO 8859-1 to code page 437.
DV_BUILTIN(ansi2oem) {
  std::string text(args.text_or(0, ""));
  const int mode = args.integer_or(1, args.logical_or(1, false) ? kStrict : kApproximate);
  const std::string_view fill = args.text_or(2, "?");
  vgsCodePageConvert(text, kIsoToPc8, mode, fill.empty() ? '\0' : fill.front());
  return text;
}

}  // namespace dv
