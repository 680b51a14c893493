// `_PushButton`: its properties, its place in cells and pixels, its focus, its hit test and its GET variable. The
// drawing and the pressing members do nothing here: the subclasses override them.
#include "forms/controls/push_button/members.h"

#include <cmath>

#include "builtins/text/replace.h"
#include "core/status.h"
#include "core/text/text.h"
#include "forms/controls/control_members.h"
#include "forms/controls/push_button/push_button.h"
#include "io/base/units.h"
#include "io/console/positions.h"

namespace dv::push_button {
namespace {

constexpr Ivar kFocusBlock{"cbfblock"}, kNotify{"cbnotify"}, kPendingNotify{"cbdirtynot"};
constexpr Ivar kSavedMessage{"asavemsg"}, kImageFile{"cimagefile"}, kFrame{"lframe"};
constexpr Ivar kPixelRow{"ipixrowy"}, kPixelCol{"ipixcolx"}, kPixelWidth{"ipixwidth"}, kPixelHeight{"ipixheight"};
constexpr int kHit = -2049;         // what `hittest` answers for a point on the button
constexpr int kOpenForReading = 0;  // a mode of _GETFILENAME()

// The focus block takes (focus, button), and `setfocus` leaves `exitstate` to the reader.
const control::FocusPlaces kFocus{kHasFocus, kFocusBlock, control::FocusBlockOrder::focus_first, false};

// One axis of the button's place: the cells as last given, and the same place in pixels.
struct Axis {
  Ivar cells, pixels;
  const Dimension& dimension;
};
const Axis kRows{kRow, kPixelRow, kVertical}, kCols{kCol, kPixelCol, kHorizontal};

// x([nCol], [xPixel], [lMove]) and y([nRow], ...): in terminal mode the cells, which are the new ones when they
// were stored; in the other modes the place from before the call.
Value place(Method& m, const Axis& axis) {
  const int before = static_cast<int>(std::trunc(m.self[axis.pixels].number_or(0)));
  const bool pixel = in_pixels(m.args[2]);
  const Value app = app_object();
  if (const Value given = m.args[1]; given.is_numeric() && given.number() >= 0 && !app.is_nil()) {
    m.self[axis.pixels] = pixel ? given.integer() : send(app, axis.dimension.cells_to_pixels, given).integer_or(0);
    m.self[axis.cells] = given;
    if (!m.args[3].is_logical() || m.args[3].is_true()) send(m.self, "move", Value(), Value(), true);
  }
  if (terminal_mode()) return snapshot(m.self[axis.cells]);
  if (!pixel && !app.is_nil()) return send(app, axis.dimension.pixels_to_cells, before);
  return before;
}

Value x(Method& m) { return place(m, kCols); }
Value y(Method& m) { return place(m, kRows); }

// The caption less its hot key marks, and the two delimiters of a style.
Value width(Method& m) {
  const std::string caption = replaced(m.self[kCaption].text_or(""), "&", "");
  return static_cast<int>(caption.size()) + (trimmed(m.self[kStyle].text_or("")).empty() ? 0 : 2);
}

// hittest(nRow, nCol, [xPixel]): a negative number for a point on the button, with its edges, else 0.
Value hittest(Method& m) {
  const int row = position_in_pixels(kVertical, m.args[1], -1, m.args[3]);
  const int col = position_in_pixels(kHorizontal, m.args[2], -1, m.args[3]);
  if (row < 0 || col < 0 || m.self[Ivar("internal")].is_nil()) return 0;
  const double top = send(m.self, "y", Value(), true).number_or(0),
               left = send(m.self, "x", Value(), true).number_or(0);
  const double height = send(m.self, "height", Value(), true).number_or(0);
  const double span = send(m.self, "width", Value(), true).number_or(0);
  return top <= row && row <= top + height && left <= col && col <= left + span ? kHit : 0;
}

// A button whose construction failed evaluates no focus block.
bool change_focus(Value self, bool focused) {
  if (is_ready(self)) return focused ? control::take_focus(self, kFocus) : control::give_up_focus(self, kFocus);
  if (self[kHasFocus].is_true() == focused) return false;
  self[kHasFocus] = focused;
  return true;
}

// The status line shows the message while the button has the focus. Only a real change saves and restores it, since
// READ gives the focus twice.
void setfocus(Method& m) {
  const bool gained = change_focus(m.self, true);
  if (const Value message = get(m.self, "message"); gained && !message.is_empty()) {
    m.self[kSavedMessage] = call("_message", message);
  }
  send(m.self, "show");
}

void killfocus(Method& m) {
  const bool lost = change_focus(m.self, false);
  if (lost && !get(m.self, "message").is_empty()) call("_message", snapshot(m.self[kSavedMessage]));
  send(m.self, "show");
}

Value run_reader(Block& block) { return call("pushbuttha", block.param(0)); }

// exec(): runs the button by itself, through `handler`, which answers `buffer`.
Value exec(Method& m) {
  send(m.self, "show");
  if (get(m.self, "handler").is_nil()) put(m.self, "handler", make_block({.parameters = 1}, run_reader));
  return eval(get(m.self, "handler"), m.self);
}

// The block given to `init` waits until `notify` is first read or assigned.
Value notify(Method& m) {
  if (!m.self[kPendingNotify].is_nil()) put(m.self, "notify", snapshot(m.self[kPendingNotify]));
  return snapshot(m.self[kNotify]);
}

Value assign_notify(Method& m) {
  if (m.args[1].is_nil() || m.args[1].is_block()) m.self[kNotify] = m.args[1];
  m.self[kPendingNotify] = Value();
  return {};
}

// setimage([cFile], [lFrame]): the name under which the file opens, "" when it does not.
Value setimage(Method& m) {
  if (!m.args.is_text(1)) return snapshot(m.self[kImageFile]);
  m.self[kImageFile] = call("_getfilena", m.args[1], kOpenForReading);
  if (m.args[2].is_logical()) m.self[kFrame] = m.args[2];
  return snapshot(m.self[kImageFile]);
}

Value guivar2obj(Method& m) {
  const Value value = control::variable_value(m.self);
  if (!value.is_logical()) vgs_rte(Err::developer_warning, "GET variable type should be logic, assuming .F.");
  m.self[kBuffer] = value.logical_or(false);
  return {};
}

Value guiobj2var(Method& m) {
  control::store_in_variable(m.self, snapshot(m.self[kBuffer]));
  return {};
}

Value size(Method& m) { return array_of(m.self[kPixelWidth], m.self[kPixelHeight], true); }

Value assign_size(Method& m) {
  if (const Value given = m.args[1]; given.is_object()) {
    send(m.self, "width", get(given, "width"), true);
    send(m.self, "height", get(given, "height"), true);
  }
  return {};
}

Value origin(Method& m) { return call("pointnew", m.self[kPixelCol], m.self[kPixelRow], true); }

Value assign_origin(Method& m) {
  if (const Value given = m.args[1]; given.is_object()) {
    send(m.self, "x", get(given, "x"), true);
    send(m.self, "y", get(given, "y"), true);
  }
  return {};
}

Value assign_colorspec(Method& m) {
  if (m.args.is_text(1)) m.self[kColors] = call("colorrepla", m.self[kColors], m.args[1]);
  return {};
}

// The ASSIGN of a property that keeps one hidden variable. It answers NIL.
template <const Ivar& Place, bool (*Accepts)(Value)>
Value store(Method& m) {
  if (Accepts(m.args[1])) m.self[Place] = m.args[1];
  return {};
}

bool is_text(Value value) { return value.is_text(); }
bool is_block_or_nil(Value value) { return value.is_nil() || value.is_block(); }

constexpr Ivar kGuiColor{"cguicolor"}, kToolTip{"ctooltip"}, kStateBlock{"cbsblock"};

void add_stored_properties(Class& c) {
  c.read_only("caption", kCaption).assign("caption", store<kCaption, is_text>);
  c.read_only("currenttex", kCaption).assign("currenttex", [](Method& m) {
    return put(m.self, "caption", m.args[1]), Value();
  });
  c.read_only("guicolor", kGuiColor).assign("guicolor", store<kGuiColor, is_text>);
  c.read_only("style", kStyle).assign("style", store<kStyle, is_text>);
  c.read_only("tooltip", kToolTip).assign("tooltip", store<kToolTip, is_text>);
  c.read_only("fblock", kFocusBlock).assign("fblock", store<kFocusBlock, is_block_or_nil>);
  c.read_only("sblock", kStateBlock).assign("sblock", store<kStateBlock, is_block_or_nil>);
  c.read_only("colorspec", kColors).assign("colorspec", assign_colorspec);
  c.read_only("hasfocus", kHasFocus);
  c.access("visible", answers(true));
}

// `row` and `col` are properties and methods of two arguments; `sizex` and `sizey` go through `width` and `height`.
void add_forwarding_properties(Class& c) {
  c.access("row", [](Method& m) { return send(m.self, "y", Value(), Value()); })
      .assign("row", [](Method& m) { return send(m.self, "y", m.args[1], Value()), Value(); })
      .method(
          "row", [](Method& m) { return send(m.self, "y", m.args[1], m.args[2]); }, 2);
  c.access("col", [](Method& m) { return send(m.self, "x", Value(), Value()); })
      .assign("col", [](Method& m) { return send(m.self, "x", m.args[1], Value()), Value(); })
      .method(
          "col", [](Method& m) { return send(m.self, "x", m.args[1], m.args[2]); }, 2);
  c.access("sizey", [](Method& m) { return send(m.self, "height", Value(), Value()); }).assign("sizey", [](Method& m) {
    return send(m.self, "height", m.args[1], Value()), Value();
  });
  c.access("sizex", [](Method& m) { return send(m.self, "width", Value(), Value()); }).assign("sizex", [](Method& m) {
    return send(m.self, "width", m.args[1], Value()), Value();
  });
  c.access("size", size).assign("size", assign_size);
  c.access("origin", origin).assign("origin", assign_origin);
  c.access("bitmap", [](Method& m) { return send(m.self, "setimage"); }).assign("bitmap", [](Method& m) {
    return send(m.self, "setimage", m.args[1], true, true), Value();
  });
  c.access("font", [](Method& m) { return send(m.self, "font"); })
      .assign("font", [](Method& m) { return send(m.self, "font", m.args[1]), Value(); })
      .method(
          "font", [](Method& m) { return snapshot(m.self[Ivar("ofont")]); }, 1);
  c.access("notify", notify).assign("notify", assign_notify);
}

}  // namespace

void add_members(Class& c) {
  add_stored_properties(c);
  add_forwarding_properties(c);
  c.method("x", x, 3).method("y", y, 3).method("width", width, 3).method("height", answers(1), 3);
  c.method("hittest", hittest, 3).method("setfocus", setfocus).method("killfocus", killfocus).method("exec", exec);
  c.method("setimage", setimage, 2).method("guivar2obj", guivar2obj).method("guiobj2var", guiobj2var);
  c.method(
       "display", [](Method& m) { return send(m.self, "show", m.args[1]); }, 1)
      .method("asstring", [](Method& m) { return "PushButton-" + m.self[kCaption].string(); });
  // The subclasses draw, place and press.
  c.method("show", answers({}), 1).method("hide", answers({})).method("setstyle", answers({}));
  c.method("move", answers({}), 3)
      .method("resize", answers({}), 3)
      .method(
          "select", [](Method&) {}, 1);
  c.method("enable", answers(false), 1).method("id", answers(0));
}

}  // namespace dv::push_button
