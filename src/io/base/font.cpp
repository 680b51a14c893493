// `__Font`: the one font of a character screen. Its attributes are remembered, but change nothing that is shown.
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/text/text.h"
#include "io/base/members.h"

namespace dv {
namespace {

constexpr TraceBits kTraceFonts = mask1(0x10000);
constexpr int kNormalWeight = 50;
constexpr Ivar kChanged{"changed"};  // tells whoever caches metrics to measure again

struct Attribute {
  char letter;
  Name property;
  Ivar flag;
  bool changes_metrics;
};
constexpr Attribute kAttributes[] = {{'B', "bold", Ivar{"lbold"}, true},
                                     {'I', "italic", Ivar{"litalic"}, true},
                                     {'U', "underline", Ivar{"lunderline"}, false},
                                     {'S', "strikethru", Ivar{"lstrikethr"}, false}};

void init(Method&) {
  exit_with_message("\n\r--- Error in __Font{}: cannot instantiate from basic class\n\r", kLongPause, kExitWrongIoMode);
}

void axit(Method&) { DV_TRACE(kTraceFonts, "__Font:Axit() %s\n", vgsCallstack()); }

Body assigns(const Attribute& attribute) {
  return [&attribute](Method& m) {
    const Value state = m.self[attribute.flag] = m.param(1, Type::logical);
    if (attribute.changes_metrics) m.self[kChanged] = true;
    return attribute.letter == 'B' ? state : Value();
  };
}

Value is_normal(Method& m) {
  return std::ranges::none_of(kAttributes, [&](const Attribute& each) { return m.self[each.flag].is_true(); });
}

void make_normal(Method& m) {
  if (!m.param(1, Type::logical).is_true()) return;
  for (const Attribute& attribute : kAttributes) m.self[attribute.flag] = false;
}

// attribchar([cLetters]): switches on those of "BIUS", or with "N" all off, and answers the ones that are on.
Value attribchar(Method& m) {
  const std::string wanted(m.optional_param(1, Type::text).text_or(""));
  for (const Attribute& attribute : kAttributes) {
    if (wanted.find(attribute.letter) != wanted.npos) put(m.self, attribute.property, true);
  }
  if (wanted.find('N') != wanted.npos) put(m.self, "normal", true);

  std::string letters;
  for (const Attribute& attribute : kAttributes) {
    if (get(m.self, attribute.property).is_true()) letters += attribute.letter;
  }
  return letters;
}

// charsetname([cName]): "" for a character set that is not to be had.
Value charsetname(Method& m) {
  constexpr std::string_view kOnlyOne = "TERMINAL";
  const bool other = m.args.is_text(1) && !m.args[1].is_empty() && upper_case(trimmed(m.args.text(1))) != kOnlyOne;
  return other ? "" : kOnlyOne;
}

Value widthchar(Method& m) {
  const Value text = m.param(1, Type::text);
  return text.is_empty() ? 0 : text.text().size();
}

Value widthmaxchar(Method& m) { return m.param(1, Type::text).text().empty() ? 0 : 1; }

// A property that cannot be changed, and reads what a method answers.
void add_fixed_property(Class& c, std::string_view name, Name method) {
  c.access(name, [method](Method& m) { return send(m.self, method); }).assign(name, answers({}));
}

constexpr struct {
  const char* name;
  int parameters;
  Literal answer;
} kFixedAnswers[] = {
    {"attrib", 1, 0},     {"charset", 1, 0},        {"cloneto", 1, {}},
    {"dialog", 0, false}, {"fontinternptr", 1, {}}, {"fontfamily", 1, "terminal"},
    {"height", 0, 1},     {"isequalto", 1, false},  {"fontname", 1, "terminal"},
    {"lineheight", 0, 1}, {"sizepixel", 1, 1},      {"sizepoint", 1, 1},
    {"width", 0, 1},
};

}  // namespace

DV_CLASS(__Font, __fontnew) {
  constexpr Ivar kCargoVariable{"cargo"}, kGuiFontNameVariable{"guifontnam"}, kGuiFontSizeVariable{"guifontsiz"},
      kGuiFontTypeVariable{"guifonttyp"}, kPitchVariable{"pitch"};
  c.public_name("font")
      .exported(kCargoVariable)
      .exported(kChanged, Type::logical)
      .exported(kGuiFontNameVariable, Type::text)
      .exported(kGuiFontSizeVariable, Type::number)
      .exported(kGuiFontTypeVariable, Type::text)
      .exported(kPitchVariable, Type::logical)
      .method("init", init, 2)
      .method("axit", answering_nil(axit))
      .method("attribchar", attribchar, 1)
      .method("charsetname", charsetname, 1)
      .method("widthchar", widthchar, 1)
      .method("widthmaxchar", widthmaxchar, 1)
      .access("name", [](Method& m) { return get(m.self, "fontname"); })
      .assign("name", answering_nil([](Method& m) { put(m.self, "fontname", m.args[1]); }))
      .access("normal", is_normal)
      .assign("normal", answering_nil(make_normal))
      .access("weight", answers(kNormalWeight))
      .assign("weight", answers({}));
  add_fixed_property(c, "fontfamily", "fontfamily");
  add_fixed_property(c, "fontname", "fontname");
  add_fixed_property(c, "size", "sizepoint");
  for (const auto& [name, parameters, answer] : kFixedAnswers) c.method(name, answers(answer), parameters);
  for (const Attribute& attribute : kAttributes) {
    c.variable(attribute.flag, Type::logical)
        .read_only(attribute.property.text(), attribute.flag)
        .assign(attribute.property.text(), assigns(attribute));
  }
}

}  // namespace dv
