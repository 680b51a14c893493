#include "core/value/display.h"

#include "core/date/date.h"
#include "core/object/class_text.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr size_t kLongestShownText = 4000;
constexpr size_t kIntegerColumns = 10;

std::string float_field_text(const DVvar& v) {
  const int width = std::max(v.len, 0);
  const std::string text = format("%*.*lf", width, v.dec, v.payload.number);
  return v.len < 0 || std::ssize(text) <= width ? text : format("%*.*lg", width, v.dec, v.payload.number);
}

const char* logical_text(const DVvar& v) { return v.payload.integer ? ".T." : ".F."; }

std::string dumped_text(std::string_view text) {
  constexpr size_t kMost = 30;
  std::string shown;
  for (const char c : text.substr(0, kMost)) {
    shown += static_cast<unsigned char>(c) < ' ' ? format("<%02d>", c) : std::string(1, c);
  }
  return format(text.size() < kMost ? " | value='%s'" : " | value='%s...'", shown.c_str());
}

std::string dumped_head(const DVvar& v) {
  const ARR_HEAD* head = v.head();
  if (!head) return " ARR_HEAD=0x00 !!";
  std::string text = v.VAR_TYPE == Type::object ? format(" (%s)", vgsObjClassText(&v).c_str()) : "";
  text += format(" ARR_LINKS=%d", head->ARR_LINKS);
  if (!head->ARR_BUFF) return text + " ARR_BUFF=0x00 !!";
  return text + format(" ARR_HEAD=%p ARR_BUFF=%p ARR_DIM=%d", head, head->ARR_BUFF, head->ARR_DIM);
}

void append_block(std::string& text, const DVvar& v) {
  constexpr size_t kLineFull = 480;
  text += format(" | CodeBlock=%p Param=%d ARR_EL", v.payload.shared.routine, v.dec);
  for (int i = 0; v.head() && i < v.head()->ARR_DIM && text.size() < kLineFull; ++i) {
    const DVvar* captured = v.head()->ARR_BUFF[i];
    text += format(" %d=%c[%p]", i, letter(captured->VAR_TYPE), captured);
  }
}

std::string dumped_value(const DVvar& v) {
  if (is_text(v.VAR_TYPE)) return dumped_text(v.text());
  switch (v.VAR_TYPE) {
    case Type::pointer:
    case Type::screen: return format(" | ptr=%p", v.payload.pointer);
    case Type::date: return " | value=" + vgsDate2Str(v.payload.integer);
    case Type::logical: return format(" | value=%s", logical_text(v));
    case Type::integer: return format(" | value=%d", v.payload.integer);
    case Type::number: return format(" | value=%f", v.payload.number);
    default: return "";
  }
}

int compare_folded(std::string_view a, std::string_view b, size_t limit, char (*fold)(char)) {
  const auto at = [fold](std::string_view text, size_t i) -> unsigned char {
    return i < text.size() ? fold(text[i]) : 0;
  };
  for (size_t i = 0; i < limit; ++i) {
    if (at(a, i) != at(b, i) || at(a, i) == 0) return at(a, i) - at(b, i);
  }
  return 0;
}

}  // namespace

std::string vgs_var2str(DVvar* v) {
  if (!v) return "NULL";
  if (is_text(v->VAR_TYPE)) return std::string(v->text().substr(0, kLongestShownText));
  switch (v->VAR_TYPE) {
    case Type::date: return vgsDate2Str(v->payload.integer);
    case Type::float_number: return float_field_text(*v);
    case Type::integer:
    case Type::number: return vgs_num2str(vgsGetDouble(v), v->len, v->dec);
    case Type::logical: return logical_text(*v);
    case Type::array: return "ARRAY";
    case Type::block:
    case Type::macro_block: return "CODEBLOCK";
    case Type::object: return "OBJECT";
    case Type::screen: return "SCREEN";
    case Type::nil: return v->VAR_STYPE == Mode::undeclared ? "UNDEFINED" : "NIL";
    case Type::error: return "ERROR";
    case Type::property: return "INTERNAL";
    case Type::pointer: return "SPECIAL";
    default:
      vgs_rte(Err::illegal_data_type, format("cannot convert variable of type '%c' to string", letter(v->VAR_TYPE)));
      return "";
  }
}

std::string vgs_num2str(double x, int width, int decimals) {
  if (flags.fixed) decimals = settings.decimals;
  std::string text = format("%*.*lf", std::max(width, 0), decimals, x);
  if (width >= 0) return std::ssize(text) > width ? std::string(width, '*') : text;
  const size_t integer_part = std::min(text.find('.'), text.size());
  if (integer_part < kIntegerColumns) text.insert(0, kIntegerColumns - integer_part, ' ');
  return text;
}

std::string vgs_padstr(std::string_view text, size_t width, char fill, Pad side) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  const size_t missing = width - text.size();
  std::string padded(side == Pad::left ? missing : side == Pad::both ? missing / 2 : 0, fill);
  padded += text;
  padded.resize(width, fill);
  return padded;
}

std::string vgs_var_dump(const DVvar* v) {
  if (!v) return format("var=%p type=? mode=? isNil== links=? ZERO_POINTER", v);
  std::string text = format("var=%p type=%c mode=%c isNil=%d links=%d", v, letter(v->VAR_TYPE), letter(v->VAR_STYPE),
                            v->isNil, v->VAR_LINKS);
  if (has_head(v->VAR_TYPE)) text += dumped_head(*v);
  if (is_block(v->VAR_TYPE)) append_block(text, *v);
  return text + dumped_value(*v);
}

int vgs_strnicmp(std::string_view a, std::string_view b, size_t limit) {
  return compare_folded(a, b, limit, ascii_upper);
}
int vgs_stricmp(std::string_view a, std::string_view b) { return vgs_strnicmp(a, b, SIZE_MAX); }
int vgs_strnlcmp(std::string_view a, std::string_view b, size_t limit) {
  return compare_folded(a, b, limit, ascii_lower);
}

// VAR2STR(xValue): the text that `?` would show.
DV_BUILTIN(var2str) { return args.count() > 0 ? make_text(vgs_var2str(args[0])) : Value(vgs_empty_str); }

}  // namespace dv
