#include "forms/menu/default_actions.h"

#include <optional>

#include "builtins/value/members.h"
#include "core/global_settings.h"
#include "core/settings.h"
#include "core/status.h"

namespace dv::menu {
namespace {

constexpr int kPrintMessageSeconds = 3;
constexpr int kYes = 2;
enum QuitReason { kByInterruptKey = -11, kByCloseEvent = 19 };

// What the block in the variable answers; nothing when there is no such block.
template <class... Arguments>
std::optional<Value> hooked(Name hook, const Arguments&... arguments) {
  if (!is_declared(hook) || !variable(hook).is_block()) return std::nullopt;
  return eval(snapshot(variable(hook)), arguments...);
}

std::optional<Value> hooked_action(Name hook, Block& block) { return hooked(hook, block.args[0], block.args[1]); }

struct FontChoice {
  Name hook;
  Name property;  // of the application object
  Name accepted_flag;
  Name hook_after;
};
constexpr FontChoice kWindowFont{"_menu_deffont", "fontwindow", "_gmenuappf", "_menu_fd_post"};
constexpr FontChoice kInputOutputFont{"_menu_iofont", "font", "_gmenudeff", "_menu_fi_post"};

// An application without the font, as on a terminal, counts as a dialog that was cancelled.
Value font_dialog(const FontChoice& choice) {
  if (!call("isobjproperty", application(), Feature::access, choice.property.text()).is_true()) return false;
  const Value font = get(application(), choice.property);
  const Value accepted = send(font, "dialog");
  if (accepted.is_true()) {
    put(application(), choice.property, font);
    variable(choice.accepted_flag) = true;
  }
  return accepted;
}

gset::Id exit_code_setting(Value reason) {
  if (reason.is_object()) return gset::exit_item_exit_code;
  if (reason.number_or(0) == double{kByInterruptKey}) return gset::interrupt_exit_code;
  return reason.number_or(0) == double{kByCloseEvent} ? gset::close_event_exit_code : gset::other_quit_exit_code;
}

Value show_info(const char* title, const std::string& text) {
  send(call("infoboxnew", Value(), title, text), "show");
  return {};
}

}  // namespace

// INITIOQUIT([reason], [x]): asks whether to end the program, and ends it or answers .F.
DV_PROCEDURE(initioquit) {
  if (const auto answer = hooked("_menu_quit", frame.args[0], frame.args[1])) return *answer;
  if (!flags.cancel) return false;
  const std::string question = "Do you really want to exit the;" + call("execname").string() + " application now ?";
  if (call("alert", question, array_of("No", "Yes"), Value(), 1, "Quit ...").integer_or(0) != kYes) return false;
  call("errorlevel", vgsGlobSettingI(exit_code_setting(frame.args[0]), 0));
  return call("__quit");
}

Value LOCINITIOQ(Block& block) { return call("initioquit", block.args[0], block.args[1]); }

Value INITIOSAVE(Block& block) {
  if (const auto answer = hooked_action("_menu_save", block)) return *answer;
  call("alert", "saving screen defaults");
  return {};
}

Value INITIOFONT(Block& block) {
  const bool of_window = WhichFont{block.captured(0).integer()} == WhichFont::application_window;
  const FontChoice& choice = of_window ? kWindowFont : kInputOutputFont;
  if (const auto answer = hooked_action(choice.hook, block)) return *answer;
  const Value accepted = font_dialog(choice);
  return hooked(choice.hook_after, block.args[0], block.args[1], accepted).value_or(Value());
}

Value INITIOPRIN(Block& block) {
  if (const auto answer = hooked_action("_menu_print", block)) return *answer;
  send(variable("_oprinter"), "exec", kPrintMessageSeconds);
  return {};
}

Value INITIOPRSE(Block& block) {
  if (const auto answer = hooked_action("_menu_setpr", block)) return *answer;
  send(variable("_oprinter"), "setup");
  return {};
}

Value INITIOPRSC(Block&) {
  send(variable("_oprinter"), "setup");
  send(variable("_oprinter"), "execprintscreen", true);
  return {};
}

Value INITIOSUBW(Block& block) {
  const Value item = block.args[0];
  const int id = block.args.integer_or(1, 0);
  if (!item.is_a("_gMenuItem") || id < kSubWindowsId || id > kLastSubWindowId) return {};
  if (const Value window = get(item, "cargo"); window.is_numeric()) call("mdiselect", window, false);
  return {};
}

Value INITIOABOU(Block& block) {
  if (const auto answer = hooked_action("_menu_about", block)) return *answer;
  return show_info("About ...", "This " + call("execname").string() +
                                    " is;... put here your description ...; ;Release ....;Author ...;Rights ...");
}

Value ABOUTDURVA(Block&) {
  return show_info("About Durvanta ...", call("version").string() + ";The runtime of this application");
}

}  // namespace dv::menu
