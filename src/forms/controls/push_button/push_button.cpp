// `_PushButton`: its variables, its two forms of construction and the refusal of any other.
#include "forms/controls/push_button/push_button.h"

#include <array>

#include "core/global_setting_ids.h"
#include "forms/controls/control_members.h"
#include "forms/controls/push_button/members.h"
#include "io/console/positions.h"

namespace dv::push_button {
namespace {

constexpr int kMostArguments = 7;
constexpr int kMostTerminalArguments = 6;
constexpr int kColorItems[] = {5, 2, 2, 4};  // of the current colours: without focus, with it, pressed, hot key
constexpr const char* kDefaultColors = "W/N,W+/N,W/N,W+/N";
constexpr const char* kDefaultStyle = "<>";

// The VALTYPE letters that each argument of a form may have; NIL fits every place.
using Form = std::array<std::string_view, kMostArguments>;
constexpr Form kTerminalForm = {"N", "N", "C", "L", "B", "L", ""};
constexpr Form kOwnerForm = {"O", "N", "OA", "OA", "C", "N", "B"};

namespace arg {
enum : int { row = 1, col, caption, is_default, notify, pixel };
enum : int { owner = 1, id, position, size, owner_caption, style, owner_notify };
}  // namespace arg

char type_letter(Value argument) {
  return argument.is_numeric() ? 'N' : call("valtype", argument).text_or("U").front();
}

// Trailing NILs do not count.
int counted(const Args& args) {
  int count = std::min(args.count() - 1, kMostArguments);
  while (count > 0 && args[count].is_nil()) --count;
  return count;
}

bool fits(const Args& args, int count, const Form& form) {
  for (int n = 1; n <= count; ++n) {
    if (!args[n].is_nil() && form[n - 1].find(type_letter(args[n])) == std::string_view::npos) return false;
  }
  return true;
}

void refuse(const Args& args, int count) {
  std::string given;
  for (int n = 1; n <= count; ++n) {
    if (n > 1) given += ',';
    given += args[n].is_nil() ? std::string("NIL") : "'" + std::string(1, type_letter(args[n])) + "'";
  }
  vgs_rte(Err::argument_type, "Check parameter type(s) for PushButton instantiation;- currently: PushButton(" + given +
                                  ");- should be: PushButton([N],[N],[C],[L],[B],[L]);- or: "
                                  "PushButton([O],[N],[O/A],[O/A],[C],[N],[B])");
}

void take_notify_block(Value self, Value block) { self[Ivar("cbdirtynot")] = block.is_block() ? block : Value(); }

void take_terminal_form(Method& m) {
  const bool pixel = in_pixels(m.args[arg::pixel]);
  send(m.self, "y", m.args[arg::row], pixel);
  send(m.self, "x", m.args[arg::col], pixel);
  put(m.self, "caption", m.args[arg::caption]);
  m.self[Ivar("ldefault")] = m.args.logical_or(arg::is_default, false);
  take_notify_block(m.self, m.args[arg::notify]);
}

Value element_or_zero(Value list, int n) { return list.size() >= n ? list[n] : Value(0); }

void take_owner_form(Method& m) {
  m.self[Ivar("owner")] = m.args[arg::owner];
  m.self[Ivar("id")] = m.args.is_numeric(arg::id) ? m.args[arg::id] : Value(0);
  if (const Value at = m.args[arg::position]; at.is_object()) {
    put(m.self, "col", get(at, "x"));
    put(m.self, "row", get(at, "y"));
  } else if (at.is_array()) {
    put(m.self, "row", element_or_zero(at, 1));
    put(m.self, "col", element_or_zero(at, 2));
  }
  if (const Value size = m.args[arg::size]; size.is_object()) {
    send(m.self, "width", get(size, "width"));
    send(m.self, "height", get(size, "height"));
  } else if (size.is_array()) {
    send(m.self, "height", element_or_zero(size, 1));
    send(m.self, "width", element_or_zero(size, 2));
  }
  put(m.self, "caption", m.args[arg::owner_caption]);
  take_notify_block(m.self, m.args[arg::owner_notify]);
}

Value color_items() {
  const Value positions = make_array();
  for (const int item : kColorItems) positions.append(item);
  return positions;
}

void take_defaults(Value self) {
  self[kColors] = call("_color2spe", "", color_items(), kDefaultColors);
  self[kStyle] = call("_globsetti", gset::push_button_delimiters, kDefaultStyle);
  for (const Ivar cleared : {kHasFocus, kBuffer, Ivar("modified"), Ivar("typeout")}) self[cleared] = false;
  for (const Ivar set : {Ivar("isenabled"), Ivar("lframe")}) self[set] = true;
  self[kDirty] = false;
}

// init([nRow], [nCol], [cCaption], [lDefault], [bNotify], [xPixel]) or
// init([oOwner], [nId], [xPos], [xSize], [cCaption], [nStyle], [bNotify])
void init(Method& m) {
  m.self[kDirty] = true;
  const int count = counted(m.args);
  if (count <= kMostTerminalArguments && fits(m.args, count, kTerminalForm)) {
    take_terminal_form(m);
  } else if (fits(m.args, count, kOwnerForm)) {
    take_owner_form(m);
  } else {
    return refuse(m.args, count);
  }
  take_defaults(m.self);
}

void add_variables(Class& c) {
  control::add_read_members(c);
  for (const Ivar text : {kCaption, kColors, kStyle, Ivar("cbidle"), Ivar("cguicolor"), Ivar("ctooltip")}) {
    c.variable(text, Type::text);
  }
  for (const Ivar pixels : {Ivar("ipixcolx"), Ivar("ipixheight"), Ivar("ipixrowy"), Ivar("ipixwidth")}) {
    c.variable(pixels, Type::integer);
  }
  for (const Ivar flag : {kDirty, kHasFocus, Ivar("isenabled"), Ivar("ldefault"), Ivar("lframe")}) {
    c.variable(flag, Type::logical);
  }
  for (const Ivar any : {Ivar("cbdirtynot"), Ivar("cbfblock"), Ivar("cbnotify"), Ivar("cbsblock"), Ivar("cimagefile"),
                         Ivar("internal"), Ivar("ofont")}) {
    c.variable(any);
  }
  c.variable(kRow, Type::number).variable(kCol, Type::number).variable(Ivar("asavemsg"), Type::array);
  for (const Ivar flag : {kBuffer, Ivar("modified"), Ivar("typeout")}) c.exported(flag, Type::logical);
  c.exported(Ivar("message"), Type::text).exported(Ivar("id"), Type::integer);
  c.exported(Ivar("handler")).exported(Ivar("owner"));
}

}  // namespace

DV_CLASS(_PushButton, _pushbutto) {
  add_variables(c);
  add_members(c);
  c.public_name("pushbutton").method("init", init, 7).method("classname", answers(kClassName));
}

}  // namespace dv::push_button
