// The properties of a browse: each ASSIGN decides which values its hidden variable takes.
#include <cmath>

#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

constexpr int kBorderLength = 8;
constexpr double kLongestTimeout = 86399;
constexpr int kLastStyle = 65535;

constexpr Rule kFilled{Type::text, false, -std::numeric_limits<double>::infinity(),
                       [](Value, Value v) { return v.type() != Type::memo && !v.is_empty(); }};
constexpr Rule kAnything{Type::nil, true};

Property stores(Ivar place, Rule rule, Answer answers = Answer::nil) { return {place, rule, nullptr, answers}; }

// An ASSIGN that takes a code block (or NIL) and raises 312 for anything else; it answers the object.
Body takes_block(Ivar place, bool nil_too, const char* text) {
  return [place, nil_too, text](Method& m) -> Value {
    const Value given = m.args[1];
    if (given.is_block() || (nil_too && given.is_nil())) {
      m.self[place] = given;
    } else {
      vgs_rte(Err::argument_type, text);
    }
    return m.self;
  };
}

Body takes_logical_answering_self(Ivar place) {
  return [place](Method& m) -> Value {
    if (m.args[1].is_logical()) m.self[place] = m.args[1];
    return m.self;
  };
}

Value assign_border(Method& m) {
  const Value given = m.args[1];
  if (given.is_nil() || (given.type() != Type::memo && given.is_text() && given.text().empty())) {
    m.self[kBorder] = "";
  } else if (given.is_text() && given.type() != Type::memo && given.text().size() >= kBorderLength) {
    m.self[kBorder] = given.text().substr(0, kBorderLength);
  }
  return {};
}

Value assign_headsep(Method& m) {
  const Value given = m.args[1];
  if (given.is_nil()) m.self[kHeadSep] = "";
  if (kCharacter.allows(m.self, given)) m.self[kHeadSep] = given;
  return {};
}

Value assign_timeout(Method& m) {
  if (m.args[1].is_numeric()) {
    m.self[kTimeout] = std::clamp(m.args[1].number(), 0.0, kLongestTimeout);
  }
  return {};
}

Value assign_message(Method& m) {
  if (kCharacter.allows(m.self, m.args[1])) m.self[kMessage] = m.args[1];
  return m.self;
}

Value column_count(Method& m) {
  m.self[kColCount] = m.self[kColumns].size();
  return m.self[kColCount];
}

// ntop(nValue, lPixel) and its kin: the edge after storing a number within the bound.
template <const Ivar& kEdge, int kLeast>
Value edge(Method& m) {
  if (m.args.is_numeric(1) && m.args.number(1) >= kLeast) m.self[kEdge] = m.args[1];
  return m.self[kEdge];
}

template <const char* kMember>
void add_edge(Class& c, Body method) {
  c.method(kMember, std::move(method), 2)
      .access(kMember, [](Method& m) { return send(m.self, Name(std::string_view(kMember)), Value(), false); })
      .assign(kMember, [](Method& m) { return send(m.self, Name(std::string_view(kMember)), m.args[1], false); });
}
constexpr char kNTop[] = "ntop", kNLeft[] = "nleft", kNBottom[] = "nbottom", kNRight[] = "nright";

Value set_style(Method& m) {
  const Value style = m.args[1], value = m.args[2];
  if (!style.is_numeric() || style.number() < 1 || style.number() > kLastStyle) return {};
  const int n = style.integer();
  const Var styles = m.self[kStyles];
  if (n <= styles.size()) {
    const Value before = snapshot(styles[n]);
    if (m.args.count() > 2) styles[n] = value;
    return before;
  }
  if (value.is_nil()) return {};
  styles.resize(n);
  styles[n] = value;
  return value;
}

Value data(Method& m) {
  Value n = get(m.self, "colpos");
  const Value wanted = m.args[1], replacement = m.args[2];
  if (wanted.is_numeric()) {
    if (wanted.number() >= 1 && wanted.number() <= get(m.self, "colcount").number()) {
      n = wanted;
    } else if (!replacement.is_nil()) {
      return {};
    }
  }
  const Value column = send(m.self, "getcolumn", n);
  if (!replacement.is_nil()) {
    if (!get(column, "block").is_block()) return {};
    if (call("valtype", get(column, "data")).text() != call("valtype", replacement).text()) return {};
    put(column, "data", replacement);
  }
  return get(column, "data");
}

void define_simple(Class& c) {
  c.access("border", [](Method& m) -> Value { return m.self[kBorder]; }).assign("border", assign_border);
  c.property("coladjust", stores(kColAdjust, at_least(0)));
  c.property("colorspec", stores(kColours, kFilled));
  c.property("colsep", stores(kColSep, kCharacter));
  c.property("colsepeof", stores(kColSepEof, only(Type::logical)));
  c.property("footsep", stores(kFootSep, kCharacter));
  c.property("freeze", stores(kFreeze, kAnything));
  c.property("guigrid", stores(kGuiGrid, only(Type::logical)));
  c.property("handler", stores(kHandler, or_nil(only(Type::block))));
  c.property("linecursor", stores(kLineCursor, kAnything, Answer::stored));
  c.property("readonly", stores(kReadOnly, only(Type::logical)));
  c.property("rowpos", stores(kRowPos, {Type::number, false, std::nextafter(0.0, 1.0)}));
  c.property("stable", stores(kStable, only(Type::logical)));
  c.property("tooltip", stores(kToolTip, kCharacter));
  c.property("trim", stores(kTrim, only(Type::logical)));
  c.read_only("headsep", kHeadSep).assign("headsep", assign_headsep);
  c.read_only("timeout", kTimeout).assign("timeout", assign_timeout);
  c.read_only("message", kMessage).assign("message", assign_message);
  c.read_only("hitbottom", kHitBottom).assign("hitbottom", takes_logical_answering_self(kHitBottom));
  c.read_only("hittop", kHitTop).assign("hittop", takes_logical_answering_self(kHitTop));
  c.read_only("leftvisibl", kLeftVisible).read_only("rightvisib", kRightVisible).read_only("visible", kVisible);
  c.access("colcount", column_count);
}

void define_blocks(Class& c) {
  c.read_only("datachange", kDataChangeBlock)
      .assign("datachange", takes_block(kDataChangeBlock, false, "Tb:DataChangedBlock codeblock required"));
  c.read_only("gobottombl", kGoBottomBlock)
      .assign("gobottombl", takes_block(kGoBottomBlock, true, "Tb:GoBottomBlock codeblock or NIL required"));
  c.read_only("gotopblock", kGoTopBlock)
      .assign("gotopblock", takes_block(kGoTopBlock, true, "Tb:GoTopBlock codeblock or NIL required"));
  c.read_only("skipblock", kSkipBlock)
      .assign("skipblock", takes_block(kSkipBlock, false, "Tb:SkipBlock codeblock required"));
}

// What the GUI alone gives a meaning to.
void define_ignored(Class& c) {
  c.read_only("guifontspe", kFontSpec).assign("guifontspe", answers({}));
  c.assign("hscrollbar", answers({})).assign("vscrollbar", answers({}));
  c.access("rowcache", answers({})).assign("rowcache", answers({}));
  c.access("rowheight", answers(1)).assign("rowheight", answers({}));
}

}  // namespace

void define_properties(Class& c) {
  define_simple(c);
  define_blocks(c);
  define_ignored(c);
  add_edge<kNTop>(c, edge<kTop, 0>);
  add_edge<kNLeft>(c, edge<kLeft, 0>);
  add_edge<kNBottom>(c, edge<kBottom, 1>);
  add_edge<kNRight>(c, edge<kRight, 1>);
  c.method("setstyle", set_style, 2).method("data", data, 2);
}

}  // namespace dv::browse
