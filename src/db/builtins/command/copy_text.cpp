// COPY TO a text file: one line a record, written with `??` through the extra channel.
//
//          SDF                                  delimited
//   C      as wide as the field                 between quotes, without trailing blanks; a quote is not escaped
//   N      right-aligned in the field's width   without blanks
//   D      YYYYMMDD, or eight blanks            the same
//   L      T or F                               the same
//   M      only on request, on one line: padded to a width, or between quotes
#include "builtins/text/replace.h"
#include "core/date/date.h"
#include "core/eval/evaluator.h"
#include "core/frame/statement_hook.h"
#include "core/global_settings.h"
#include "core/text/text.h"
#include "db/builtins/command/record_copy.h"
#include "db/builtins/command/redirection.h"
#include "db/builtins/current_table.h"
#include "db/drivers/driver_error.h"
#include "db/drivers/native_block.h"

namespace dv {
namespace {

constexpr int kSettingMemoBreaks = 205;
constexpr int kSettingLineEnd = 208;
constexpr size_t kExtraNewLine = 8;  // among the printer controls

struct TextStyle {
  std::string separator = {}, left_quote = {}, right_quote = {};
  bool trimmed = false;
  bool with_memos = false;
  int memo_width = 0;

  // cSeparator and xQuote, a text or {left, right}, where they are given.
  void take(Value given_separator, Value quote) {
    separator = given_separator.text_or(separator);
    if (quote.is_text()) left_quote = right_quote = quote.text();
    if (quote.size() >= 2 && quote[1].is_text() && quote[2].is_text()) {
      left_quote = quote[1].text();
      right_quote = quote[2].text();
    }
  }

  std::string quoted(std::string_view text) const { return left_quote + std::string(text) + right_quote; }
};

// The text on one line.
std::string memofield(std::string_view text, int width) {
  const Value marks = vgsGlobSettingA(kSettingMemoBreaks);
  const auto mark = [&](int i, const char* usual) { return marks.size() >= 2 ? marks[i].text_or(usual) : usual; };
  const std::string_view soft = mark(1, " "), hard = mark(2, "\x14");
  std::string line = replaced(replaced(replaced(text, "\x8D\n", soft), "\r\n", hard), "\n", hard);
  vgs_rtrim(line);
  if (width > 0) line.resize(width, ' ');
  return line;
}

Value written_form(Value value, const TextStyle& style, bool is_memo) {
  if (value.is_text()) {
    if (is_memo) return style.with_memos ? Value(style.quoted(memofield(value.text(), style.memo_width))) : value;
    return style.quoted(style.trimmed ? right_trimmed(value.text()) : value.text());
  }
  if (value.is_logical()) return value.logical() ? "T" : "F";
  if (value.is_numeric() && style.trimmed) return trimmed(call("str", value).text());
  return value;
}

std::string type_of(Value name) { return std::string(call("type", name).text_or("")); }

// The block that turns a field's name into the block that answers its text.
Value formatter_maker(const TextStyle& style) {
  return native_block_with([style](Args args) {
    const std::string type = type_of(args[0]);
    const bool is_memo = type == "M" || type.starts_with("VC");
    return native_block(
        [style, is_memo, name = args[0].string()] { return written_form(exp_eval(name), style, is_memo); });
  });
}

// The block that is given such a block and its position in the line, and writes the field.
Value field_writer(const std::string& separator) {
  return native_block_with([separator](Args args) {
    if (args.integer(1) > 1 && !separator.empty()) call("qqout", separator);
    return call("qqout", eval(args[0]));
  });
}

// Dates are written as YYYYMMDD while this lives.
class [[nodiscard]] StoredDateFormat : Pinned {
 public:
  StoredDateFormat() : century_(vgsSetCentury(true)) { call("set", Set::date_format, "YYYYMMDD"); }
  ~StoredDateFormat() {
    without_break([this] {
      vgsSetCentury(century_);
      call("set", Set::date_format, format_);
    });
  }

 private:
  std::string format_ = settings.date_format;
  bool century_;
};

struct TextCopy {
  Value file, names;
  CommandScope scope;
  Value maker, writer;
  bool with_memos;
  Value line_end;
};

// Replaces each name by its formatter.
Value formatters_of(const TextCopy& copy, Value table) {
  const Value list = copy.names.is_array() ? copy.names : make_array();
  if (list.size() == 0) {
    const int count = get(table, "fcount").integer_or(0);
    for (int i = 1; i <= count; ++i) list.append(send(table, "fieldname", i));
  }
  int kept = 0;
  for (const Value name : list.elements()) {
    if (!copy.with_memos && type_of(name) == "M") continue;
    const Value formatter = eval(copy.maker, name);
    list[++kept] = formatter;
  }
  list.resize(kept);
  return list;
}

std::string line_end_of(Value given) {
  if (!given.text_or("").empty()) return given.string();
  const std::string usual = vgsGlobSettingC(kSettingLineEnd, "");
  return usual.empty() ? "\n" : usual;
}

bool copy_to_text(const TextCopy& copy) {
  constexpr const char* kCommand = "COPY SDF/DELIMITED";
  if (!table_in_use()) return command_failed(CommandError::no_table, kCommand);
  if (trimmed(copy.file.text_or("")).empty()) return command_failed(CommandError::file_name_expected, kCommand);
  const CurrentTable table(kOptional);
  vgs_process_events();
  const SourceLock lock(table);

  // As for any output file, ">>" before the name adds to the file.
  const std::string_view name = trimmed(copy.file.text());
  const auto mode = name.starts_with(">>") ? platform::StreamMode::append : platform::StreamMode::replace;
  Redirection output(vgs_flagto.extrafile, flags.extra, left_trimmed(name, ">"), mode, FileKinds::plain_only);
  if (!output.is_open()) return false;
  const ScopedValue printer(flags.print, false);
  const ScopedValue line_end(settings.printer_controls[kExtraNewLine], line_end_of(copy.line_end));
  const StoredDateFormat dates;

  const Value formatters = formatters_of(copy, table);
  const Value write_line = native_block([&] {
    for (int i = 1; i <= formatters.size(); ++i) eval(copy.writer, formatters[i], i);
    return call("qout");
  });
  const bool walked = eval_in_scope(table, write_line, copy.scope).is_true();
  return output.finish() && walked;
}

// `args` are aFields, the scope, and what shapes the text: cSeparator, xQuote, lMemos, nMemoWidth, cLineEnd.
constexpr int kSeparator = 6, kQuote = 7, kWithMemos = 8, kMemoWidth = 9, kLineEnd = 10;

bool copy_in_style(Value file, Args args, TextStyle style) {
  style.take(args[kSeparator], args[kQuote]);
  return copy_to_text({file, args[0], CommandScope::at(args, 1), formatter_maker(style), field_writer(style.separator),
                       style.with_memos, args[kLineEnd]});
}

}  // namespace

// __DBCOPYTX(cFile, aFields, [bFor], [bWhile], [nNext], [nRecord], [lRest], bMaker, bWriter, [lMemos], [cLineEnd]):
// writes a line for each record. bMaker(cName) answers a field's formatter, which bWriter(bFormatter, nField) prints.
DV_PROCEDURE(__dbcopytx) {
  const Args& args = frame.args;
  return copy_to_text({args[0], args[1], CommandScope::at(args, 2), args[7], args[8], args[9].is_true(), args[10]});
}

// __DBCOPYDELIM(cFile, [cQuote | "BLANK"], aFields, [bFor], [bWhile], [nNext], [nRecord], [lRest], [cSeparator],
// [xQuote], [lMemos], , [cLineEnd]): COPY TO ... DELIMITED.
DV_PROCEDURE(__dbcopydelim) {
  const std::string_view delimiter = frame.args.text_or(1, "\"");
  const bool words = equal_ignoring_case(right_trimmed(delimiter), "BLANK");
  const std::string quote(words ? "" : delimiter.substr(0, 1));
  const Args args = frame.args.from(2);
  return copy_in_style(frame.args[0], args,
                       {words ? " " : ",", quote, quote, true, args.logical_or(kWithMemos, false)});
}

// __DBCOPYSDF(cFile, aFields, [bFor], [bWhile], [nNext], [nRecord], [lRest], [cSeparator], [xQuote], [lMemos],
// [nMemoWidth], [cLineEnd]): COPY TO ... SDF.
DV_PROCEDURE(__dbcopysdf) {
  const Args args = frame.args.from(1);
  const int width = args.integer_or(kMemoWidth, 0);
  return copy_in_style(frame.args[0], args,
                       {.with_memos = args.logical_or(kWithMemos, false) && width > 0, .memo_width = width});
}

}  // namespace dv
