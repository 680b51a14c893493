// The class `_TbColumn`: one column of a browse, with its heading, colours, width, picture and the block of its cell.
#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

constexpr Ivar kAlignment{"ialignment"}, kWidthPixels{"iwidthpixe"}, kReadOnlyColumn{"lreadonly"};
constexpr Ivar kMemoPos{"omemopos"}, kFootColour{"cfootcolor"}, kGuiDefColour{"aguidefcol"};
constexpr Ivar kColSepColumn{"ccolsep"}, kHeadSepColumn{"cheadsep"}, kFootSepColumn{"cfootsep"};

constexpr std::string_view kAlignments = "ALRC";
constexpr const char* kAlignmentNames[] = {"Auto", "Left", "Right", "Center"};
constexpr TraceBits kTraceWidth = mask1(0x8);

Value alignment(Method& m) {
  const int n = m.self[kAlignment].integer();
  return kAlignmentNames[n < 0 || n > 3 ? 0 : n];
}

Value assign_alignment(Method& m) {
  const Value given = m.args[1];
  std::string letter = given.is_empty() ? "A" : given.is_text() ? std::string(given.text().substr(0, 1)) : "";
  if (!letter.empty()) {
    const size_t at = kAlignments.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
    if (at != std::string_view::npos) m.self[kAlignment] = static_cast<int>(at);
  }
  return {};
}

Value data(Method& m) {
  const Value block = m.self[kBlock];
  return block.is_block() ? eval(block) : Value();
}

Value assign_data(Method& m) {
  const Value block = m.self[kBlock];
  if (block.is_block() && call("valtype", m.args[1]).text() == call("valtype", eval(block)).text()) {
    eval(block, m.args[1]);
  }
  return {};
}

// The value as the block answers it: passing it on would copy a memo out as text.
Value probe(Value self) {
  DVvar* nil = vgs_nil;
  return eval_with(self[kBlock], Args(1, &nil));
}

Value data_type(Method& m) {
  const Value v = probe(m.self);
  if (v.is_text() && v.type() != Type::memo) return "C";
  if (v.is_numeric()) return "N";
  return std::string(1, static_cast<char>(v.type()));
}

Value data_size(Method& m) { return static_cast<int>(probe(m.self)->len); }
Value data_decimals(Method& m) { return static_cast<int>(probe(m.self)->dec); }

// A colour text that is blank, or no text at all, is the current colour.
Body colour_assign(Ivar place) {
  return [place](Method& m) -> Value {
    const Value given = m.args[1];
    m.self[place] = kCharacter.allows(m.self, given) && !given.is_empty() ? given : call("setcolor");
    return {};
  };
}

Value assign_gui_default(Method& m) {
  const Value given = m.args[1];
  const bool fits = given.size() >= 2 && given[1].is_numeric() && given[1].number() >= 1 && given[2].is_numeric() &&
                    given[2].number() >= 1;
  if (fits) {
    m.self[kGuiDefColour] = call("aclone", given);
  } else {
    vgs_rte(Err::argument_type, "TbCol:GuiDefColor must be array(2) of positive numbers");
  }
  return {};
}

Value assign_memo_pos(Method& m) {
  const Value given = m.args[1];
  if (given.is_nil() || (given.is_object() && given.is_a("rectangle"))) {
    m.self[kMemoPos] = given;
  } else {
    vgs_rte(Err::illegal_type, "oTbCol:MemoPos := NIL or Rectangle object");
  }
  return {};
}

Value assign_picture(Method& m) {
  const Value given = m.args[1];
  if (given.is_nil()) {
    m.self[kPicture] = "";
  } else if (kCharacter.allows(m.self, given)) {
    m.self[kPicture] = given;
  } else {
    vgs_rte(Err::argument_type, "TbCol:Picture needs string or NIL");
  }
  return {};
}

// parent(oBrowse, lFlag): the browse before the call. Only the owning browse passes the flag.
Value parent(Method& m) {
  const Value before = snapshot(m.self[kParent]);
  if (!(m.args[2].is_logical() && m.args[2].logical())) return before;
  const Value browse = m.args[1];
  if (browse.is_nil()) {
    m.self[kParent] = Value();
  } else if (browse.is_object()) {
    if (before.is_nil()) {
      m.self[kParent] = browse;
    } else if (!before.is_same(browse)) {
      vgs_rte(Err::illegal_object_class, "TbColumn class is already in use");
    }
  }
  return before;
}

Value set_position(Method& m) {
  if (m.args.is_numeric(1) && m.args[2].is_logical() && m.args[2].logical()) m.self[kPosition] = m.args[1];
  return {};
}

void trace_width(const char* format_text, int value) {
  DV_TRACE(kTraceWidth, "%s%d  %s\n", format_text, value, vgsCallstack());
}

Value assign_width(Method& m) {
  if (m.args.is_numeric(1)) {
    m.self[kWidth] = call("int", m.args[1]);
    trace_width(":Width := ", m.self[kWidth].integer());
  }
  return {};
}

Value assign_width_pixels(Method& m) {
  if (m.args.is_numeric(1)) {
    m.self[kWidthPixels] = m.args[1];
    trace_width(":WidthPixel := ", m.args.integer(1));
  }
  return {};
}

Value width_visible(Method& m) {
  if (m.args.is_numeric(1)) {
    DV_TRACE(kTraceWidth, ":WidthVisible(%d)  %s\n", m.args.integer(1), vgsCallstack());
    put(m.self, "width", m.args[1]);
  }
  return get(m.self, "width");
}

Value init(Method& m) {
  call("alert", "_TbColumn is a virtual class only! Use <g|t|b>TbColumn instead");
  return m.self;
}

void define_variables(Class& c) {
  for (const Ivar v : {kDefColour, kGuiDefColour}) c.variable(v, Type::array);
  for (const Ivar v : {kBlock, kColourBlock, Ivar("bguicolorb"), Ivar("bguifontbl"), Ivar("bpostblock"),
                       Ivar("bpreblock"), kMemoPos, kParent}) {
    c.variable(v);
  }
  for (const Ivar v :
       {kColSepColumn, kFootColour, kFooting, kFootSepColumn, kHeadColour, kHeading, kHeadSepColumn, kPicture}) {
    c.variable(v, Type::text);
  }
  c.variable(kAlignment, Type::integer).variable(kPosition, Type::integer).variable(kWidthPixels, Type::number);
  c.variable(kWidth, Type::number).variable(kReadOnlyColumn, Type::logical);
  c.exported(Ivar("cargo")).exported(Ivar("devwarning"), Type::logical);
}

Property stores(Ivar place, Rule rule) { return {place, rule, nullptr, Answer::nil}; }

void define_column_properties(Class& c) {
  c.access("alignment", alignment).assign("alignment", assign_alignment);
  c.property("block", stores(kBlock, only(Type::block)));
  c.property("colorblock", stores(kColourBlock, or_nil(only(Type::block))));
  c.read_only("colpos", kPosition);
  for (const auto& [name, place] : {std::pair{"colsep", kColSepColumn},
                                    {"footing", kFooting},
                                    {"footsep", kFootSepColumn},
                                    {"heading", kHeading},
                                    {"headsep", kHeadSepColumn}}) {
    c.property(name, stores(place, kCharacter));
  }
  c.access("data", data).assign("data", assign_data);
  c.access("datadeci", data_decimals).access("datasize", data_size).access("datatype", data_type);
  c.property("defcolor", stores(kDefColour, {Type::array, false, -std::numeric_limits<double>::infinity(),
                                             [](Value, Value v) { return v.size() >= 2; }}));
  c.read_only("footcolor", kFootColour).assign("footcolor", colour_assign(kFootColour));
  c.read_only("headcolor", kHeadColour).assign("headcolor", colour_assign(kHeadColour));
  c.property("guicolorbl", stores(Ivar("bguicolorb"), only(Type::block)));
  c.read_only("guidefcolo", kGuiDefColour).assign("guidefcolo", assign_gui_default);
  c.property("guifontblo", stores(Ivar("bguifontbl"), only(Type::block)));
  c.read_only("memopos", kMemoPos).assign("memopos", assign_memo_pos);
  c.read_only("parent", kParent);
  c.read_only("picture", kPicture).assign("picture", assign_picture);
  c.property("postblock", stores(Ivar("bpostblock"), only(Type::block)));
  c.property("preblock", stores(Ivar("bpreblock"), only(Type::block)));
  c.property("readonly", stores(kReadOnlyColumn, only(Type::logical)));
  c.access("width", [](Method& m) { return call("int", m.self[kWidth]); }).assign("width", assign_width);
  c.read_only("widthpixel", kWidthPixels).assign("widthpixel", assign_width_pixels);
  c.access("widthvisib", [](Method& m) { return send(m.self, "widthvisible"); }).assign("widthvisib", [](Method& m) {
    return send(m.self, "widthvisible", m.args[1]), m.self;
  });
}

}  // namespace

DV_CLASS(_TbColumn, _tbcolumnn) {
  c.public_name("tbcolumn");
  define_variables(c);
  define_column_properties(c);
  c.method("_colpos", set_position, 2)
      .method("parent", parent, 2)
      .method("axit", answers({}))
      .method("setptrex", answers({}))
      .method("setstyle", answers(0), 2)
      .method("widthvisible", width_visible, 2)
      .method("init", init);
}

}  // namespace dv::browse
