// What the default error block does: log the error, show it, and carry out the user's choice.
#include "core/error/error_log.h"
#include "core/error/report.h"
#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/status.h"

namespace dv {
namespace {

enum class Action { abort, ignore, callstack, debug, print, message, go_on };
constexpr const char* kLabels[] = {"Abort", "Ignore", "Callstack", "Debug", "Print", "Errormessage"};

constexpr std::string_view kIgnoreWarning =
    "Warning: Ignoring an error may cause subsequent;follow-up errors or an unpredictable behaviour !; ;"
    "Are you sure, you want to ignore this error ?";

bool has_number(Value error, Err number) {
  return error.is_object() && get(error, "gencode").integer_or(0) == static_cast<int>(number);
}

bool has_kind(Value error, ErrorKind kind) {
  return error.is_object() && get(error, "severity").integer_or(0) == static_cast<int>(kind);
}

bool is_hidden_warning(Value error) {
  return !develop_mode() && has_number(error, Err::developer_warning) &&
         (has_kind(error, ErrorKind::run_time) || has_kind(error, ErrorKind::io));
}

// Nor is anybody there once a signal has asked for the end: its dialogs answer at once, and an Ignore asked of
// nobody would keep the error and its confirmation asking each other.
bool nobody_can_answer() { return input_ended || !flags.input || end_asked_by() != kNoSignal; }

class ErrorDialog {
 public:
  ErrorDialog(Value error, std::string message, int level)
      : error_(error),
        message_(std::move(message)),
        level_(level),
        warning_(has_number(error, Err::developer_warning)) {
    if (warning_) {
      offered_ = {Action::ignore, Action::abort, Action::callstack, Action::debug};
    } else if (error.is_object() && !has_kind(error, ErrorKind::fatal)) {
      offered_ = {Action::abort, Action::ignore, Action::callstack, Action::debug};
    } else {
      offered_ = {Action::abort, Action::callstack};
    }
    if (terminal_mode()) offered_.push_back(Action::print);
  }

  // Returns when the program is to go on.
  void run() const {
    Loop pass;
    for (Action next = Action::message; next != Action::go_on; pass.release_temporaries()) next = carry_out(next);
  }

 private:
  Action carry_out(Action action) const {
    switch (action) {
      case Action::message: return ask(message_, offered_);
      case Action::callstack: return show_callstack();
      case Action::ignore: return warning_ || !flags.confirm_ignore || confirmed() ? Action::go_on : Action::message;
      case Action::print: print_error_report(message_, level_); return Action::message;
      case Action::debug:
        __sig_quit = true;
        _sstep |= kStopAtNextStatement;
        return Action::go_on;
      default: vgsRuntimeStatus.exit_code = failure_exit_code(); vgs_quit();
    }
  }

  Value colors() const { return warning_ && call("iscolor").is_true() ? Value("W+/BG,W+/R") : Value(); }

  int alert(Value text, const std::vector<Action>& actions) const {
    const Value labels = make_array();
    for (const Action action : actions) labels.append(kLabels[static_cast<int>(action)]);
    return call("__erralert", text, labels, colors(), error_).integer_or(0);
  }

  Action ask(Value text, const std::vector<Action>& actions, Action cancelled) const {
    const int answer = alert(text, actions);
    if (answer == 0) return cancelled;
    return answer < 0 || answer > std::ssize(actions) ? Action::go_on : actions[answer - 1];
  }

  // Cancelling the message ignores the error, where that is allowed and somebody is there to have meant it.
  Action ask(Value text, const std::vector<Action>& actions) const {
    const bool may_ignore = std::ranges::count(actions, Action::ignore) > 0;
    const Action chosen = ask(text, actions, Action::message);
    if (chosen != Action::message) return chosen;
    return warning_ || (may_ignore && !nobody_can_answer()) ? Action::ignore : Action::abort;
  }

  Action show_callstack() const {
    const Value lines = make_array();
    for (const std::string& line : callstack_lines(level_)) lines.append(line);
    std::vector<Action> actions = offered_;
    std::ranges::replace(actions, Action::callstack, Action::message);
    return ask(lines, actions, Action::message);
  }

  bool confirmed() const {
    const Value options = array_of("No,error message", "Yes,ignore error");
    const std::string frame = vgsGlobSettingC(gset::error_box_frame, "+-+|+-+|");
    return call("alert", kIgnoreWarning, options, colors(), frame).integer_or(0) > 1;
  }

  Value error_;
  std::string message_;
  int level_;
  bool warning_;
  std::vector<Action> offered_;
};

// Before the i/o mode is up there is nothing to choose.
[[noreturn]] void report_without_io(const std::string& message) {
  call("_balert", message, array_of("press Enter to quit"), vgs_nil, vgs_nil, vgs_nil, false);
  quit_hard(failure_exit_code());
}

}  // namespace

// _DEFERROR(oError, [nLevel], [lNoIo]): nLevel is where the call stack starts.
DV_PROCEDURE(_deferror) {
  const Value error = frame.param(0);
  const int level = std::max(0, frame.optional_param(1, Type::integer).integer_or(0));
  if (is_hidden_warning(error)) return {};
  const std::string message = error_message(error);
  log_error(message, error_origin());

  if (!std_io().is_object()) {
    write_error(message + "\n");
    write_error(format("No StdIo object, exiting with ret 99 in dverror:4016 %s\n", vgsCallstack()));
    exit_process(kExitHard);
  }
  if (frame.param(2).logical_or(false)) report_without_io(message);

  const Value row = call("row");
  const Value column = call("col");
  if (call("dispcount").integer_or(0) > 0) call("dispend");
  ErrorDialog(error, message, level).run();
  send(std_io(), "setpos", row, column);
  (is_declared("dv_last_er") ? variable("dv_last_er") : declare_public("dv_last_er")) = error;
  return {};
}

}  // namespace dv
