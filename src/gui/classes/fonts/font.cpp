// `_gFont`: a font of the toolkit with real metrics, for the screens, the widgets and the printer. It keeps its
// toolkit font and the record beside it, and hands the font out through `getinternptr`.
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "core/text/text.h"
#include "gui/classes/support/native.h"
#include "gui/layer/flat/fonts.h"
#include "io/base/io_mode.h"
#include "io/base/members.h"

namespace dv {
namespace {

constexpr TraceBits kTraceFonts = mask1(0x10000);
constexpr int kNameRoom = 256;

constexpr Ivar kChanged{"changed"};  // tells whoever caches metrics to measure again
constexpr Ivar kFontPointer{"_qfont"}, kRecordPointer{"_record"};

struct Attribute {
  char letter;
  Name property;
  Ivar flag;
  int on_bits, off_bits;
  bool changes_metrics;
};
constexpr Attribute kAttributes[] = {{'B', "bold", Ivar{"lbold"}, kWeightBold, kWeightNormal, true},
                                     {'I', "italic", Ivar{"litalic"}, kItalicOn, kItalicOff, true},
                                     {'U', "underline", Ivar{"lunderline"}, kUnderlineOn, kUnderlineOff, false},
                                     {'S', "strikethru", Ivar{"lstrikethr"}, kStrikeOutOn, kStrikeOutOff, false}};

QFont* font_of(Value self) { return native_pointer<QFont>(self[kFontPointer]); }

void require_gui_mode() {
  if (gui_mode()) return;
  const std::string reason = vgsRuntimeStatus._GlobAppInit == kNoIoMode ? "Cannot instantiate Font before Application"
                                                                        : "_gFont{...} is usable for GUI mode only";
  exit_with_message(format("\n\r*** %s.\n\r    %s\n\r", reason.c_str(), vgsCallstack()), kLongPause, kExitWrongIoMode);
}

void refill(Value self) {
  QFont* font = font_of(self);
  if (auto* record = native_pointer<DvGuiFontStru>(self[kRecordPointer]); record && font) {
    DVGUIfontStruFill(record, *font);
  }
}

// init([cName], [nSize], [cAttributes])
void init(Method& m) {
  const Value name = m.optional_param(1, Type::text), size = m.optional_param(2, Type::number);
  const Value attributes = m.optional_param(3, Type::text);
  require_gui_mode();
  QFont* font = DVGUIfontConstruct(std::string(name.text_or("")).c_str(), size.integer_or(0));
  m.self[kFontPointer] = native_value(font);
  m.self[kRecordPointer] = native_value(DVGUIfontStruConstruct(font));
  refill(m.self);
  if (!attributes.is_empty()) send(m.self, "attribchar", attributes);
}

void axit(Method& m) {
  DV_TRACE(kTraceFonts, "_gFont:Axit() %s\n", vgsCallstack());
  DVGUIfontStruDestruct(native_pointer<DvGuiFontStru>(m.self[kRecordPointer]));
  DVGUIfontDestruct(font_of(m.self));
  m.self[kRecordPointer] = Value();
  m.self[kFontPointer] = Value();
}

Body assigns(const Attribute& attribute) {
  return [&attribute](Method& m) {
    const Value state = m.self[attribute.flag] = m.param(1, Type::logical);
    DVGUIfontAttrib(font_of(m.self), state.is_true() ? attribute.on_bits : attribute.off_bits);
    refill(m.self);
    if (attribute.changes_metrics) m.self[kChanged] = true;
    return state;
  };
}

Value is_normal(Method& m) {
  return std::ranges::none_of(kAttributes, [&](const Attribute& each) { return m.self[each.flag].is_true(); });
}

void make_normal(Method& m) {
  if (!m.param(1, Type::logical).is_true()) return;
  for (const Attribute& attribute : kAttributes) put(m.self, attribute.property, false);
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
    if (m.self[attribute.flag].is_true()) letters += attribute.letter;
  }
  return letters;
}

// fontname([cNew]) and fontfamily([cNew]): the family before; a new name changes it.
Value fontname(Method& m) {
  char before[kNameRoom];
  const std::string wanted(m.args.text_or(1, ""));
  DVGUIfontName(font_of(m.self), wanted.c_str(), before, kNameRoom);
  if (!wanted.empty()) {
    refill(m.self);
    m.self[kChanged] = true;
  }
  return std::string(before);
}

Value fontfamily(Method& m) {
  char family[kNameRoom];
  DVGUIfontFamily(font_of(m.self), family, kNameRoom);
  if (m.args.is_text(1) && !m.args[1].is_empty()) return fontname(m);
  return std::string(family);
}

// sizepoint([nPoints]) and sizepixel([nPixels]): the size before; a positive one changes it.
Value sizepoint(Method& m) {
  const double wanted = m.args.number_or(1, 0);
  const double before = DVGUIfontSizePoint(font_of(m.self), wanted);
  if (wanted > 0) {
    refill(m.self);
    m.self[kChanged] = true;
  }
  return before;
}

Value sizepixel(Method& m) {
  const int wanted = m.args.integer_or(1, 0);
  const int before = DVGUIfontSizePixel(font_of(m.self), wanted);
  if (wanted > 0) {
    refill(m.self);
    m.self[kChanged] = true;
  }
  return before;
}

Value widthchar(Method& m) {
  const std::string text(m.param(1, Type::text).text_or(""));
  return vgs_isblank(text) ? 0 : DVGUIfontWidthChar(font_of(m.self), text.c_str());
}

Value widthmaxchar(Method& m) {
  const std::string text(m.args.text_or(1, ""));
  return text.empty() ? 0 : DVGUIfontWidthMaxChar(font_of(m.self), text.c_str());
}

// weight([nWeight]) on the scale 0 to 99.
Value weight(Method& m) {
  if (m.args.is_numeric(1)) DVGUIfontSetWeight(font_of(m.self), m.args.integer(1));
  return DVGUIfontWeight(font_of(m.self));
}

Value charset(Method& m) { return DVGUIfontCharset(font_of(m.self), m.args.integer_or(1, 0)); }

// charsetname([cName]): the name of the font's character set; with a name, "" when there is no such set.
Value charsetname(Method& m) {
  if (m.args.is_text(1) && !vgs_isblank(m.args.text(1))) {
    const int number = DVGUIfontCharsetNumber(upper_case(trimmed(m.args.text(1))).c_str());
    if (number < 0) return "";
    DVGUIfontCharset(font_of(m.self), number);
  }
  return std::string(DVGUIfontCharsetName(DVGUIfontCharset(font_of(m.self), 0)));
}

// dialog(): the toolkit's font dialog; .T. when the user took a font, which this object then is.
Value dialog(Method& m) {
  int ok = 0;
  QFont* chosen = DVGUIfontDialog(font_of(m.self), &ok);
  if (!chosen) return false;
  if (!ok) {
    DVGUIfontDestruct(chosen);
    return false;
  }
  DVGUIfontDestruct(font_of(m.self));
  m.self[kFontPointer] = native_value(chosen);
  if (auto* record = native_pointer<DvGuiFontStru>(m.self[kRecordPointer])) record->font = chosen;
  refill(m.self);
  m.self[kChanged] = true;
  return true;
}

// getinternptr(@x): the toolkit font into x, when x is NIL.
Value getinternptr(Method& m) {
  if (m.args[1].is_nil()) m.param(1) = m.self[kFontPointer];
  return {};
}

Value isequalto(Method& m) {
  const Value other = m.args[1];
  return other.is_a("_gFont") && get(other, "fontname").string() == send(m.self, "fontname").string() &&
         get(other, "size").number_or(0) == send(m.self, "sizepoint").number_or(0) &&
         send(other, "attribchar").string() == send(m.self, "attribchar").string();
}

// cloneto(oTarget): the target becomes a font like this one.
Value cloneto(Method& m) {
  const Value target = m.args[1];
  if (!target.is_a("_gFont")) return {};
  put(target, "fontname", send(m.self, "fontname"));
  send(target, "sizepoint", send(m.self, "sizepoint"));
  put(target, "normal", true);
  send(target, "attribchar", send(m.self, "attribchar"));
  return {};
}

Body metric(int (*measure)(QFont*)) {
  return [measure](Method& m) -> Value { return measure(font_of(m.self)); };
}

void add_method_property(Class& c, std::string_view name, Name method) {
  c.access(name, [method](Method& m) {
     return send(m.self, method);
   }).assign(name, answering_nil([method](Method& m) { send(m.self, method, m.args[1]); }));
}

}  // namespace

DV_CLASS(_gFont, _gfontnew) {
  constexpr Ivar kCargoVariable{"cargo"}, kGuiFontNameVariable{"guifontnam"}, kGuiFontSizeVariable{"guifontsiz"},
      kGuiFontTypeVariable{"guifonttyp"}, kPitchVariable{"pitch"};
  c.public_name("font")
      .exported(kCargoVariable)
      .exported(kChanged, Type::logical)
      .exported(kGuiFontNameVariable, Type::text)
      .exported(kGuiFontSizeVariable, Type::number)
      .exported(kGuiFontTypeVariable, Type::text)
      .exported(kPitchVariable, Type::logical)
      .variable(kFontPointer)
      .variable(kRecordPointer)
      .method("init", init, 3)
      .method("axit", answering_nil(axit))
      .method("attribchar", attribchar, 1)
      .method(
          "attrib", [](Method& m) -> Value { return DVGUIfontAttrib(font_of(m.self), m.args.integer_or(1, 0)); }, 1)
      .method("charset", charset, 1)
      .method("charsetname", charsetname, 1)
      .method("cloneto", cloneto, 1)
      .method("dialog", dialog)
      .method("fontinternptr", getinternptr, 1)
      .method("getinternptr", getinternptr, 1)
      .method("fontname", fontname, 1)
      .method("fontfamily", fontfamily, 1)
      .method("sizepoint", sizepoint, 1)
      .method("sizepixel", sizepixel, 1)
      .method("height", metric(DVGUIfontHeight))
      .method("lineheight", metric(DVGUIfontLineHeight))
      .method("width", metric(DVGUIfontWidth))
      .method("isequalto", isequalto, 1)
      .method("widthchar", widthchar, 1)
      .method("widthmaxchar", widthmaxchar, 1)
      .access("name", [](Method& m) { return get(m.self, "fontname"); })
      .assign("name", answering_nil([](Method& m) { put(m.self, "fontname", m.args[1]); }))
      .access("normal", is_normal)
      .assign("normal", answering_nil(make_normal))
      .access("weight", weight)
      .assign("weight", weight);
  add_method_property(c, "fontfamily", "fontfamily");
  add_method_property(c, "fontname", "fontname");
  add_method_property(c, "size", "sizepoint");
  for (const Attribute& attribute : kAttributes) {
    c.variable(attribute.flag, Type::logical)
        .read_only(attribute.property.text(), attribute.flag)
        .assign(attribute.property.text(), assigns(attribute));
  }
}

}  // namespace dv
