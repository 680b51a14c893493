// The class `_Get`: one input field of a form.
#include "core/global_settings.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "forms/get/engine.h"
#include "forms/get/variable.h"

namespace dv {
namespace {

using namespace get_ivar;

constexpr TraceBits kTraceGetEnd = mask1(0x10000);

struct Axis {
  Ivar place;
  Name member, to_pixels, from_pixels;
};
constexpr Axis kDown{kRow, "row", "row2pixel", "pixel2row"}, kAcross{kColumn, "col", "col2pixel", "pixel2col"};

// row([nRow], [lPixel]), col([nColumn], [lPixel]): the position before the call.
template <const Axis& axis>
Value coordinate(Method& m) {
  const bool pixels = m.args.logical_or(2, flags.pixel);
  const Value before = pixels ? call(axis.to_pixels, m.self[axis.place]) : snapshot(m.self[axis.place]);
  if (m.args.is_numeric(1)) {
    m.self[axis.place] = pixels ? call(axis.from_pixels, call("round", m.args[1], 0)) : m.args[1];
  }
  return before;
}

// width([nWidth]): the width after the call.
Value width(Method& m) {
  if (m.args.is_numeric(1)) m.self[kShownWidth] = m.args[1];
  return m.self[kShownWidth];
}

// A method that is a property too. The property goes through the method, which a subclass may override.
void add_measure(Class& c, Name name, Body method) {
  c.method(name.text(), std::move(method), 2)
      .access(name.text(), [name](Method& m) { return send(m.self, name); })
      .assign(name.text(), [name](Method& m) { return send(m.self, name, m.param(1, Type::number), Value()); });
}

Body stores_declared(Ivar place, Type type) {
  return [place, type](Method& m) {
    m.self[place] = m.param(1, type);
    return Value();
  };
}

Body reads(Ivar place) {
  return [place](Method& m) -> Value { return m.self[place]; };
}

// init([nRow], [nColumn], [bVariable], [cName], [cPicture], [cColors], [lPixel])
void init(Method& m) {
  const Value unit = m.args.logical_or(7, false) ? Value(true) : Value();
  send(m.self, "row", m.args.is_numeric(1) ? m.args[1] : Value(0), unit);
  send(m.self, "col", m.args.is_numeric(2) ? m.args[2] : Value(0), unit);
  m.self[kBlock] = m.args[3].is_block() ? m.args[3] : Value();
  m.self[kName] = m.args.text_or(4, "");
  m.self[kPicture] = m.args.text_or(5, "");
  m.self[kColors] = m.args.is_text(6) ? Value(trimmed(m.args.text(6))) : call("setcol2get");
  for (const Ivar flag : {kChanged, kHasFocus, kMinus, kTypeOut, kErasesAtEnd}) m.self[flag] = false;
  m.self[kRejected] = m.self[kEnabled] = true;
  m.self[kHandler] = make_block({.parameters = 1}, [](Block& b) { return call("getreader", b.param(0)); });
  m.self[kHomeToCharacter] = vgsGlobSettingL(gset::get_home_to_character, true);
  m.self[kEndToCharacter] = vgsGlobSettingL(gset::get_end_to_character, true);
  if (flags.multibyte) vgs_initCharClasses();
}

Value axit(Method& m) {
  const Get self(m.self);
  if (self.is(kErasesAtEnd)) send(self, "destroy");
  const Value variable = bound_variable(self);
  DV_TRACE(kTraceGetEnd, "_Get:Axit() var:%c links:%d %d%s\n", letter(variable.type()), self[kBinding]->VAR_LINKS,
           variable->VAR_LINKS, vgsCallstack());
  return {};
}

// Blanks the field on the screen.
Value destroy(Method& m) {
  const int shown = m.self[kShownWidth].integer_or(0);
  if (shown <= 0) return {};
  const Value row = call("row"), column = call("col");
  call("devpos", get(m.self, "row"), get(m.self, "col"), call("_stdunitpi"));
  call("devout", std::string(shown, ' '));
  call("setpos", row, column);
  return {};
}

Value run_handler(Value self) { return self[kHandler].is_block() ? eval(self[kHandler], self) : Value(); }

// display(, [lHandler])
Value display(Method& m) {
  const Get self(m.self);
  DV_TRACE(kTraceGet, "_get:Display() %s\n", vgsCallstack());
  if (dvi_g_check_object(self, Occasion::display)) {
    dvi_g_display(self, Showing::current, "get:Display()");
    if (self.is(kHasFocus)) dvi_g_setcursor(self);
  }
  return m.args.logical_or(2, false) && self[kHandler].is_block() ? run_handler(self) : m.self;
}

Value show(Method& m) {
  send(m.self, "setfocus");
  send(m.self, "display");
  const Value result = run_handler(m.self);
  if (get(m.self, "hasfocus").is_true()) send(m.self, "killfocus");
  return result;
}

Value exec(Method& m) {
  send(m.self, "setfocus");
  const Value result = run_handler(m.self);
  send(m.self, "killfocus");
  return result;
}

Value type(Method& m) {
  const std::string letter = upper_case(m.self[kType].text_or(""));
  return letter == "E" ? "C" : letter == "I" ? "N" : letter;
}

bool is_message(Value, Value value) { return value.is_text() || value.is_block(); }

void add_variables(Class& c) {
  for (const Ivar any : {kBlock, kStatementBlock, kBinding, kOriginal, kHandler, kMessage}) c.variable(any);
  for (const Ivar text : {kType, kVariableMode, kPicture, kFunctions, kMask, kBuffer, kFocusColor, kTooltip}) {
    c.variable(text, Type::text, "");
  }
  for (const Ivar count :
       {kMaskLength, kScrollWidth, kPassword, kDecimalPosition, kPosition, kFirstShown, kShownWidth}) {
    c.variable(count, Type::integer, 0);
  }
  for (const Ivar number : {kAccessPath, kRow, kColumn}) c.variable(number, Type::number, 0);
  for (const Ivar flag : {kEuropean, kHasFocus, kChanged, kTypeOut, kRejected, kBadDate, kEmptyDate, kErasesAtEnd}) {
    c.variable(flag, Type::logical, false);
  }

  for (const Ivar any : {kEnabled, kWhen, kValid, kReader, kCaption, kGuiColumn, kGuiCaption, kGuiCaptionPicture,
                         Ivar("capcol"), Ivar("cappict"), Ivar("caprow"), Ivar("cargo"), Ivar("errvalbloc"),
                         Ivar("getskip"), Ivar("guialign"), Ivar("guicolor"), Ivar("onclickact"), Ivar("onclickkey")}) {
    c.exported(any);
  }
  for (const Ivar flag : {kClear, kMinus, kHomeToCharacter, kEndToCharacter, Ivar("guifast")}) {
    c.exported(flag, Type::logical, false);
  }
  c.exported(kName, Type::text, "")
      .exported(kColors, Type::text, "")
      .exported(kExitState, Type::integer, 0)
      .exported(kSubscript, Type::array);
}

void add_properties(Class& c) {
  for (const Ivar state : {kBadDate, kEmptyDate, kDecimalPosition, kRejected, kTypeOut}) c.read_only(state.name, state);
  c.read_only("changed", kChanged)
      .read_only("hasfocus", kHasFocus)
      .read_only("original", kOriginal)
      .read_only("pos", kPosition)
      .access("type", type)
      .read_only("buffer", kBuffer)
      .assign("buffer", stores_declared(kBuffer, Type::text))
      .read_only("destroyona", kErasesAtEnd)
      .assign("destroyona", stores_declared(kErasesAtEnd, Type::logical))
      .property("block", {.place = kBlock})
      .property("handler", {.place = kHandler, .accepts = or_nil(only(Type::block)), .answers = Answer::nil})
      .property("message", {.place = kMessage, .accepts = or_nil({.test = is_message}), .answers = Answer::nil})
      .property("picture", {.place = kPicture, .accepts = only(Type::text), .answers = Answer::nil})
      .property("tooltip", {.place = kTooltip, .accepts = only(Type::text), .answers = Answer::nil});
  add_measure(c, kDown.member, coordinate<kDown>);
  add_measure(c, kAcross.member, coordinate<kAcross>);
  add_measure(c, "width", width);
  add_measure(c, "height", answers(1));
}

}  // namespace

DV_CLASS(_Get, _getnew) {
  add_variables(c);
  add_properties(c);
  add_focus_methods(c);
  add_editing_methods(c);
  c.public_name("get")
      .method("init", init, 7)
      .method("axit", axit)
      .method("destroy", destroy)
      .method("display", display, 2)
      .method("show", show)
      .method("exec", exec)
      .method("classname", answers("GET"))
      .method("baddate", reads(kBadDate))
      .method("guiobj2var", [](Method& m) { return send(m.self, "assign"); })
      .method("guivar2obj", [](Method& m) { return send(m.self, "reset"); })
      .method(
          "move", [](Method&) {}, 3)
      .method("hittest", answers(0), 3)
      .method("editfast", answers(false), 1);
}

}  // namespace dv
