// The ready-made menu bar of an application, which lives in the constant `oTopBar`.
#include "core/keyboard/keys.h"
#include "forms/menu/default_actions.h"
#include "forms/menu/item.h"

namespace dv::menu {
namespace {

constexpr std::string_view kPullDownColors = "b/w,gr+/rb,r/w,g/rb,n+/w,w+/b,w/b";
constexpr int kAltF4 = key::alt_f1 - 3;
constexpr int kCtrlPrintScreen = 379;
constexpr bool kDisabled = false;

struct Command {
  const char* caption;
  Value data;
  int key = key::none;
  Value message = {};
  int id = kAutomaticId;
  bool enabled = true;
};

template <class... Captures>
Value action(BlockBody body, const Captures&... captures) {
  return make_block({.parameters = 2, .module_name = "initiomenu"}, body, captures...);
}

// For an item that the application has yet to give a meaning.
Value announcement(const char* name) {
  const BlockBody announce = [](Block& b) {
    return call("alert", format("%s (ID=%d)", b.captured(0).string().c_str(), b.args.integer_or(1, 0)));
  };
  return action(announce, name);
}

Value context_help(Block& block) {
  return call("help", call("procname", 1), call("procline", 1), call("readvar"), block.args[0]);
}

void add(Value menu, const Command& command) {
  const Value item = call("menuitem", command.caption, command.data, command.key, command.message, command.id);
  put(item, "enabled", command.enabled);
  send(menu, "additem", item);
}

void add_separator(Value menu) { send(menu, "additem", call("menuitem", kSeparatorCaption)); }

Value add_pull_down(Value bar, const char* caption) {
  const Value pull_down = call("popup");
  put(pull_down, "colorspec", kPullDownColors);
  add(bar, {caption, pull_down});
  return pull_down;
}

void fill_file_menu(Value menu) {
  add(menu, {"&New", announcement("File/New"), key::alt('N'), "Create a new file", kNewId, kDisabled});
  add(menu, {"&Open...", announcement("File/Open"), key::alt('O'), "Open a file", kOpenId, kDisabled});
  add(menu, {"&Close...", announcement("File/Close"), key::alt('C'), "Close a file", kCloseId, kDisabled});
  add_separator(menu);
  add(menu, {"P&rinter setup", action(INITIOPRSE), key::alt('R'), "Printer setup", kPrinterSetupId});
  add(menu, {"&Print", action(INITIOPRIN), key::alt('P'), "Print spooled output", kPrintId, kDisabled});
  add_separator(menu);
  add(menu, {"&Save", action(INITIOSAVE), key::alt('S'), "Save defaults", kSaveId});
  add(menu, {"E&xit", action(LOCINITIOQ), kAltF4, "Quit this application"});
}

void fill_options_menu(Value menu) {
  const Value fonts = call("popup");
  add(menu, {"&Font", fonts});
  add(fonts, {"&Default font", action(INITIOFONT, WhichFont::application_window), key::alt('D'),
              "Set default application font"});
  add(fonts, {"&Input/Output", action(INITIOFONT, WhichFont::input_output), key::alt('O'), "Set default i/o font"});
  add(menu, {"&Color", announcement("Opt/Color"), key::alt('I'), "Set default colors"});
}

void fill_windows_menu(Value menu, bool can_split) {
  add(menu, {"&Split", announcement("Win/Split"), key::none, "Split window", kAutomaticId, can_split});
  const Value windows = call("popup");
  add(windows, {"Main window", action(INITIOSUBW), key::none, "Select sub-window", kMainWindowId, kDisabled});
  add(menu, {"Sub-&Windows", windows, key::none, {}, kSubWindowsId, kDisabled});
  add_separator(menu);
  add(menu, {"&Print screen", action(INITIOPRSC), kCtrlPrintScreen, "Print current screen"});
}

void fill_help_menu(Value menu) {
  add(menu, {"Context H&elp", action(context_help), key::none, "Context help", kContextHelpId});
  add(menu, {"&About", action(INITIOABOU), key::none, "About " + call("execname").string(), kAboutId});
  add_separator(menu);
  add(menu, {"About &Durvanta", action(ABOUTDURVA), key::none, "About Durvanta", kAboutRuntimeId});
}

Value is_print_item(Block& block) { return get(block.args[0], "id").integer_or(0) == kPrintId; }

}  // namespace

// INITIOMENU(oAppWindow): builds the bar and draws it. A second call raises 345 and changes nothing.
DV_PROCEDURE(initiomenu) {
  constexpr int kLastColumn = 78;
  const Value window = frame.param(0, Type::object);
  const Value bar = call("topbar", 0, 0, kLastColumn);
  declare_constant("otopbar", bar);
  if (!variable("otopbar").is_same(bar)) return {};
  declare_public("_gmenudeff") = false;
  declare_public("_gmenuappf") = false;
  fill_file_menu(add_pull_down(bar, "&File"));
  fill_options_menu(add_pull_down(bar, "&Options"));
  fill_windows_menu(add_pull_down(bar, "&Windows"), send(window, "ismdi").is_true());
  fill_help_menu(add_pull_down(bar, "&Help"));
  send(bar, "display");
  return {};
}

// _EnablePrinter(): there is spooled output now. False when the default menu is not in use.
DV_PROCEDURE(_enableprinter) {
  if (!is_declared("otopbar") || !variable("otopbar").is_object()) return false;
  const Value item = send(variable("otopbar"), "findmenuproperty", make_block(is_print_item));
  if (item.is_object()) put(item, "enabled", true);
  return item.is_object();
}

}  // namespace dv::menu
