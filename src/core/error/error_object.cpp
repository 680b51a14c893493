// The class `error`, the error block, and the dispatcher that brings them together.
#include <algorithm>

#include "core/error/description.h"
#include "core/error/report.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

constexpr Ivar kArgs{"args"}, kCanDefault{"candefault"}, kCanRetry{"canretry"}, kCanSubstitute{"cansubstit"},
    kDescription{"descriptio"}, kFileName{"filename"}, kGenCode{"gencode"}, kOperation{"operation"}, kOsCode{"oscode"},
    kSeverity{"severity"}, kSubCode{"subcode"}, kSubsystem{"subsystem"}, kTries{"tries"};

constexpr struct {
  Ivar variable;
  Type type = Type::nil;
} kErrorVariables[] = {
    {Ivar("arg")},
    {Ivar("argnum"), Type::integer},
    {kArgs},
    {Ivar("argtypereq"), Type::text},
    {Ivar("callfuncsy"), Type::text},
    {kCanDefault, Type::logical},
    {kCanRetry, Type::logical},
    {kCanSubstitute, Type::logical},
    {Ivar("cargo")},
    {Ivar("choice"), Type::integer},
    {kDescription, Type::text},
    {Ivar("filehandle"), Type::integer},
    {kFileName, Type::text},
    {Ivar("funcptr"), Type::block},
    {Ivar("funcsym"), Type::text},
    {kGenCode, Type::integer},
    {Ivar("maxsize"), Type::number},
    {Ivar("methodself"), Type::object},
    {kOperation, Type::text},
    {kOsCode, Type::integer},
    {kSeverity, Type::integer},
    {kSubCode, Type::integer},
    {Ivar("subcodetex"), Type::text},
    {Ivar("substitute"), Type::text},
    {kSubsystem, Type::text},
    {kTries, Type::integer},
};

Value default_block() {
  return make_block({.parameters = 3}, [](Block& b) { return call("_deferror", b.param(0), b.param(1), b.param(2)); });
}

// Until start-up installs the default block, an error ends the program.
Var error_block() {
  static Static block;
  if (block.type() == Type::nil) block = make_block({.parameters = 1}, [](Block&) -> Value { quit_after_failure(); });
  return block;
}

// True while there is no screen on which a handler could show the error.
bool lacks_io() {
  const Value initialised = vgs_sym_var("_InitIoDone");
  return !Value(vgs_sym_var("oApplic")).is_object() || !Value(vgs_sym_var("_oStdIO")).is_object() ||
         !initialised.logical_or(true);
}

void say_fatal(Value error) {
  std::string lines = error_message(error);
  std::ranges::replace(lines, ';', '\n');
  write_error_at_end(lines + "\n");
}

// `args` are those of _ERRCALLER.
void fill(Value error, Args args, const char* general_text) {
  error[kOsCode] = vgsRuntimeStatus.os_error;
  error[kArgs] = make_array();
  error[kCanDefault] = false;
  error[kCanRetry] = false;
  error[kCanSubstitute] = false;
  error[kDescription] = general_text + (";" + dialog_lines(args.text_or(2, "")));
  error[kFileName] = "";
  error[kGenCode] = args.integer_or(0, 0);
  error[kOperation] = "";
  error[kSeverity] = args.integer_or(1, 0);
  error[kSubCode] = args.integer_or(3, 0);
  error[kSubsystem] = args.text_or(4, "BASE");
  error[kTries] = 0;
}

}  // namespace

// ERRORNEW(): an error object.
DV_CLASS(error, errornew) {
  c.letter('E');
  for (const auto& declared : kErrorVariables) c.exported(declared.variable, declared.type);
}

// ERRORBLOCK([bNew]): the block that run-time errors go to, before the change.
DV_PROCEDURE(errorblock) {
  const Value replacement = frame.optional_param(0, Type::block);
  const Value previous = snapshot(error_block());
  if (!replacement.is_nil()) error_block() = replacement;  // what is no block arrives as NIL, and changes nothing
  return previous;
}

// ERRORLEVEL(nNew): sets the exit code and answers the previous one.
DV_BUILTIN(errorlevel) {
  if (!args.is_numeric(0)) return vgs_errval;
  return std::exchange(vgsRuntimeStatus.exit_code, args.integer(0));
}

// _ERRINIT(): installs the default error block.
DV_PROCEDURE(_errinit) {
  error_block() = default_block();
  return {};
}

DV_INIT_PROCEDURE(errinit) { return call("_errinit"); }

// _ERRCALLER(nCode, nKind, cText, [nSubcode], [cSubsystem]): reports an error to the error block.
DV_PROCEDURE(_errcaller) {
  const ErrorMessage message = vgs_rtemsg(static_cast<Err>(frame.args.integer_or(0, 0)));
  if (message.level < report_threshold) return {};

  const Value error = frame.local(call("errornew"));
  fill(error, frame.args, message.text);
  // A fatal error ends the program even when its block returns or breaks out, and then standard error says what
  // failed. At Abort the default handler ends the program itself, having shown the error.
  const ScopeExit told([&] {
    if (static_cast<ErrorKind>(frame.args.integer_or(1, 0)) == ErrorKind::fatal) say_fatal(error);
  });
  eval(snapshot(error_block()), error, Value(), lacks_io());
  return {};
}

}  // namespace dv
