// The basic i/o mode: a program on standard input and output. Keys come only from the type-ahead buffer; ACCEPT and
// WAIT read standard input when that is empty.
#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/signals.h"
#include "core/status.h"
#include "io/base/io_startup.h"
#include "io/base/members.h"
#include "io/base/std_io.h"
#include "io/console/standard_input.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace dv {
namespace {

using namespace stdio;

constexpr int kRows = 25, kColumns = 80;
constexpr Ivar kAttributes{"attrib"};

void init(Method& m) {
  m.self[kDescription] = "Basic i/o";
  m.self[kNewLine] = "\n";
  m.self[kMaxRow] = kRows - 1;
  m.self[kMaxColumn] = kColumns - 1;
  m.self[kRowPixels] = m.self[kColumnPixels] = 1;
  m.self[kTypeahead] = settings.typeahead;
  m.self[kDefaultColors] = initial_colors();
  m.self[kCurrentColors] = initial_colors();
}

int32_t remembered(int32_t code) {
  if (code != key::none) last_keys.push(code);
  return code;
}

// Over at once during an end that a signal asked for, so that no EXIT procedure can hold that end up.
void pause_for(double seconds) {
  constexpr int kSliceMs = 20;
  const double end = platform::steady_seconds() + seconds;
  while (!end_takes_keys() && platform::steady_seconds() < end) {
    platform::sleep_ms(kSliceMs);
    serve_pending_signal();
  }
}

// No key can arrive meanwhile, so a wait without limit ends at once.
Value inkey(Method& m) {
  if (_key_buf.empty() && m.args.is_numeric(1) && end_takes_keys()) return key_for_asked_end(key::none);
  if (_key_buf.empty()) pause_for(m.args.number_or(1, 0));
  return remembered(_key_buf.take());
}

Value nextkey(Method& m) { return _key_buf.peek(std::max(1, m.args.integer_or(1, 1)) - 1); }

Value lastkey(Method& m) {
  const int32_t code = last_keys.at(std::max(0, m.args.integer_or(1, 0)));
  if (m.args.logical_or(1, false)) last_keys.clear();
  return code;
}

std::string as_text(int32_t code) {
  return code > 0 && code <= UINT8_MAX ? std::string(1, static_cast<char>(code)) : "";
}

Value accept(Method& m) {
  if (m.args.has(1)) call("qout", m.args[1]);
  std::string text;
  while (!_key_buf.empty() && _key_buf.peek() != key::enter) text += as_text(remembered(_key_buf.take()));
  if (remembered(_key_buf.take()) != key::enter) text += read_input_line(kMaxText).value_or("");
  return m.self[kAcceptText] = text;
}

// A pipe or a file gives one line to each prompt, and the first character is the key.
int32_t key_from_input(double seconds) {
  const int timeout_ms = seconds > 0 ? truncate_to_int(seconds * 1000) : platform::kForever;
  const auto first = read_input_key(timeout_ms);
  if (!first) return key::none;
  if (*first == '\n') return key::enter;
  if (!platform::is_terminal(platform::kStandardInput)) read_input_line(kMaxText);
  return *first;
}

Value wait(Method& m) {
  const std::string prompt(m.args.text_or(1, vgsGlobSettingC(gset::wait_prompt, "... ")));
  if (flags.console) send(m.self, "qout", prompt);
  return as_text(remembered(_key_buf.empty() ? key_from_input(m.args.number_or(2, 0)) : _key_buf.take()));
}

Value same_number(Method& m) { return m.args.is_numeric(1) ? m.args[1] : Value(0); }

}  // namespace

DV_CLASS(_bStdIO, _bstdionew) {
  c.parent("__StdIo")
      .method("init", init, 1)
      .method("inkey", inkey, 4)
      .method("nextkey", nextkey, 2)
      .method("lastkey", lastkey, 1)
      .method("accept", accept, 3)
      .method("acceptstr", [](Method& m) -> Value { return m.self[kAcceptText]; })
      .method("wait", wait, 3);
}

// There is no window, and a pixel is a cell.
DV_CLASS(_bApp, _bappnew) {
  c.public_name("applic")
      .exported(kAttributes, Type::integer)
      .variable(kFont)
      .property("font", silent(kFont, only(Type::object)))
      .method("init", [](Method&) { vgsRuntimeStatus._GlobAppInit = kBasicMode; })
      .method("display", answers({}))
      .method("resize", answers({}), 3)
      .access("colsize", answers(1))
      .access("rowsize", answers(1));
  for (const char* conversion : {"col2pixel", "row2pixel", "pixel2col", "pixel2row"})
    c.method(conversion, same_number, 1);
}

DV_CLASS(_bFont, _bfontnew) {
  c.parent("__Font").method("init", [](Method&) {});
}

// _BINITIO(aArguments): the i/o initialiser of the basic mode.
DV_PROCEDURE(_binitio) {
  begin_io_startup();
  const Value global = variable("_aGlobSetting");
  global[gset::basic_new_line] = global[gset::basic_other_new_line] = "\n";
  global[gset::run_raises_error] = false;

  const Value app = declare_constant("oApplic", call("_bappnew"));
  // The status bar measures the screen, before the start-up has adopted the object that knows it.
  const ScopedValue screen(vgsRuntimeStatus._oStdIO, declare_constant("_oStdIO", call("_bstdionew")).record());
  for (const Value object : {app, std_io()}) put(object, "font", call("_bfontnew"));
  declare_constant("_oMouse", call("_mousenew"));
  declare_constant("_oStatusBa", call("_statusbar", app));
  declare_constant("oPrinter", declare_protected("_oPrinter", call("_printerne")));
  declare_io_variables();
  finish_io_startup();
  return {};
}

}  // namespace dv
