// The font settings live in the font objects of `_oStdIO`, `oApplic` and `_oPrinter`. These functions reach them.
#include "builtins/value/members.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "io/base/io_mode.h"
#include "io/base/printer.h"

namespace dv {
namespace {

// By their numbers for SET().
enum FontSetting : int { kName = 58, kSize = 59, kBold = 60, kItalic = 61, kUnderline = 112, kNameAndFamily = 204 };

// The arguments of _SETDEFFONT.
enum FontArgument : int {
  kNameArgument,
  kSizeArgument,
  kUprightArgument,
  kItalicArgument,
  kNormalArgument,
  kBoldArgument,
  kNameSettingArgument,
  kUnderlineArgument,
};

Value font_of(Value owner) {
  const bool has_font = owner.is_object() && call("isobjproperty", owner, Feature::access, "FONT").is_true();
  return has_font ? get(owner, "font") : Value();
}

Value exchange_name(Value font, Value name, bool family_too) {
  if (!font.is_object()) return "";
  const Value before = family_too ? get(font, "fontname") : send(font, "fontname");
  if (!name.is_text() || name.is_empty()) return before;
  send(font, "fontname", name);
  if (family_too && !(get(font, "fontfamily") == name)) put(font, "fontfamily", name);
  return before;
}

Value exchange_size(Value font, Value size) {
  if (!font.is_object()) return 0;
  const Value before = send(font, "sizepoint");
  if (size.number_or(0) != 0) send(font, "sizepoint", size);
  return before;
}

Value exchange_flag(Value font, Name attribute, Value state) {
  if (!font.is_object()) return false;
  const Value before = snapshot(get(font, attribute));
  if (state.is_logical()) put(font, attribute, state);
  return before;
}

Value exchange_setting(Value owner, int setting, Value value) {
  const Value font = font_of(owner);
  switch (setting) {
    case kName: return exchange_name(font, value, false);
    case kNameAndFamily: return exchange_name(font, value, true);
    case kSize: return exchange_size(font, value);
    case kBold: return exchange_flag(font, "bold", value);
    case kItalic: return exchange_flag(font, "italic", value);
    case kUnderline: return exchange_flag(font, "underline", value);
    default: return {};
  }
}

// (nSetting, [xNew])
Value exchange_setting_of(Value owner, Frame& frame) {
  const int setting = frame.param(0, Type::integer).integer();
  return owner.is_object() ? exchange_setting(owner, setting, frame.args[1]) : Value();
}

// Where two arguments disagree, the later step wins.
void set_attributes(Value font, Args args) {
  constexpr struct {
    FontArgument asked_by;
    Name attribute;
    bool state;
  } kSteps[] = {{kNormalArgument, "bold", false},       {kNormalArgument, "italic", false},
                {kNormalArgument, "underline", false},  {kUprightArgument, "italic", false},
                {kItalicArgument, "italic", true},      {kBoldArgument, "bold", true},
                {kUnderlineArgument, "underline", true}};
  for (const auto& [asked_by, attribute, state] : kSteps) {
    if (args.logical_or(asked_by, false)) exchange_flag(font, attribute, state);
  }
}

// So that the font comes back when the window is selected again.
void note_in_current_window(Value name, Value size) {
  constexpr int kFontName = 4, kFontSize = 5;
  const Value manager = vgsRuntimeStatus.window_manager;
  const Value windows = manager.is_object() ? get(manager, "awincoord") : Value();
  if (windows.size() == 0) return;
  const int current = std::max(1, send(manager, "select").integer_or(0));
  if (windows.size() < current || windows[current].size() < kFontSize) return;
  windows[current][kFontName] = name;
  windows[current][kFontSize] = size;
}

void set_font(Value owner, Args args) {
  if (!owner.is_object()) return;
  const Value font = font_of(owner);
  exchange_name(font, args[kNameArgument], args.integer_or(kNameSettingArgument, kName) == kNameAndFamily);
  exchange_size(font, args[kSizeArgument]);
  set_attributes(font, args);
  note_in_current_window(args[kNameArgument], args[kSizeArgument]);
}

void set_printer_font(Value printer, Args args) {
  if (!get(printer, "font").is_object()) put(printer, "font", new_printer_font());
  const Value font = get(printer, "font");
  if (args.is_text(kNameArgument)) put(font, "fontname", args[kNameArgument]);
  if (args.is_numeric(kSizeArgument)) put(font, "size", args[kSizeArgument]);
  set_attributes(font, args);
  put(font, "changed", true);
}

}  // namespace

// _DEFFONTSET(nSetting, [xNew]), _APPFONTSET(nSetting, [xNew]): of the screen's and of the application's font.
DV_PROCEDURE(_deffontset) { return exchange_setting_of(std_io(), frame); }
DV_PROCEDURE(_appfontset) { return exchange_setting_of(application(), frame); }

// _FONTSET(oOwner, nSetting, [xNew]): the setting before.
DV_PROCEDURE(_fontset) {
  return exchange_setting(frame.args[0], frame.param(1, Type::integer).integer(), frame.args[2]);
}

// _SETDEFFONT([cName], [nSize], [lUpright], [lItalic], [lNormal], [lBold], [nNameSetting], [lUnderline])
DV_PROCEDURE(_setdeffont) {
  set_font(std_io(), frame.args);
  if (flags.print_gui && frame.args.count() > 0) set_printer_font(variable("_oprinter"), frame.args);
  return {};
}

// _SETAPPFONT([cName], [nSize], [lUpright], [lItalic], [lNormal], [lBold])
DV_PROCEDURE(_setappfont) {
  set_font(application(), frame.args.first(kNameSettingArgument));
  return {};
}

// __GETWINOBJECT(): the window manager, or NIL.
DV_BUILTIN(__getwinobject) { return snapshot(vgsRuntimeStatus.window_manager); }

// _SETPRINTCOLOR([cColor]): the print colour before. Only the first item of a colour string counts.
DV_PROCEDURE(_setprintcolor) {
  const std::string before = vgsGlobSettingC(gset::print_color, "N");
  std::string color(frame.args.text_or(0, ""));
  if (const size_t comma = color.find(','); comma != color.npos) color = std::string(trimmed(color.substr(0, comma)));
  if (vgs_isblank(color)) return before;
  if (const Value all = variable("_aGlobSetting"); all.size() >= gset::print_color) all[gset::print_color] = color;
  if (flags.print_gui && gui_mode()) send(variable("_oprinter"), "guisetcolor", color);
  return before;
}

}  // namespace dv
