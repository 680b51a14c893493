// KEYBOARD, and the key built-ins that the standard i/o object serves.
#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/key_status.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "io/base/io_mode.h"
#include "io/console/command_color.h"

namespace dv {
namespace {

struct Posting {
  std::vector<int32_t> keys;
  bool additive = false;
  bool complete = true;  // nothing was left out before the posting
};

// The break key's character says that the next one is a negative code. Only `limit` bytes are read.
std::vector<int32_t> keys_of_text(std::string_view text, size_t limit) {
  std::vector<int32_t> keys;
  for (size_t used = 0; used < limit; ++used) {
    const unsigned char code = text[used];
    if (code != terminal_watch.break_key) {
      keys.push_back(code);
    } else if (++used < text.size()) {
      keys.push_back(-static_cast<unsigned char>(text[used]));
    }
  }
  return keys;
}

// The room is counted in bytes, so a negative code takes two places.
Posting posting_of_text(Args args) {
  Posting posting{.additive = args.truth_or(1, false)};
  if (!posting.additive) _key_buf.clear();
  const std::string_view text = until_nul(args.text(0));
  const size_t room = _key_buf.room();
  posting.complete = text.size() <= room;
  posting.keys = keys_of_text(text, std::min(text.size(), room));
  return posting;
}

Posting posting_of_list(Args args) {
  Posting posting;
  for (const Value argument : args) {
    if (argument.is_numeric()) {
      posting.keys.push_back(argument.integer());
    } else if (argument.is_text()) {
      for (const unsigned char code : argument.text()) posting.keys.push_back(code);
    } else {
      posting.additive = argument.logical_or(false);
      break;
    }
  }
  std::erase(posting.keys, key::none);
  return posting;
}

void trace_posting(const Posting& posting, int start, std::string_view text) {
  const char* source = SourceLine::here().file_name();
  trace("%s %s/%d __keyboard() addit=%d kbufPos=%d posted(%d)='%.*s' %s\n", vgs_timestr(), source, __LINE__,
        posting.additive, start, static_cast<int>(posting.keys.size()), static_cast<int>(text.size()), text.data(),
        vgsCallstack());
  for (int i = 0; i <= _key_buf.size(); ++i) trace("%s/%d _key_buf[%d]=%d\n", source, __LINE__, i, _key_buf.peek(i));
}

void clear_typeahead() {
  _key_buf.clear();
  if (!gui_mode()) return;
  const auto delivers = [](Name message) {
    const TemporaryScope temporaries;
    return send(std_io(), message, vgs_nil, key::kAllEvents).integer_or(key::none) != key::none;
  };
  while (std_io().is_object() && (delivers("inkey") || delivers("nextkey"))) continue;
  _key_buf.clear();
}

// While input is switched off, every read gives the substitute key.
Value read_code(Name message, Args args) {
  if (std_io().is_object() && !flags.input) return settings.no_input_key;
  return forward_to_std_io(message, args, vgs_int_zero);
}

Value read_text(Name message, Args args) {
  if (std_io().is_object() && !flags.input) return std::string(1, static_cast<char>(settings.no_input_key));
  return forward_to_std_io(message, args, vgs_empty_str);
}

}  // namespace

// __KEYBOARD(cKeys, [lAdditive]) or __KEYBOARD(nKey, [nKey | cKeys, ...], [lAdditive]): whether all keys fitted.
DV_BUILTIN(__keyboard) {
  if (!args.is_text(0) && !args.is_numeric(0)) {
    clear_typeahead();
    return true;
  }
  const Posting posting = args.is_text(0) ? posting_of_text(args) : posting_of_list(args);
  if (!posting.additive) _key_buf.clear();
  const int start = _key_buf.size();
  const bool fitted = std::ranges::all_of(posting.keys, [](int32_t code) { return _key_buf.append(code); });
  if (kTraceKeyboard.on()) trace_posting(posting, start, args.text_or(0, ""));
  return fitted && posting.complete;
}

// INKEY([nSeconds], [nEventMask], ...)
DV_BUILTIN(inkey) { return read_code("inkey", args.first(4)); }

// LASTKEY([nAge | lClear], ...)
DV_BUILTIN(lastkey) { return read_code("lastkey", args.first(3)); }

// NEXTKEY([nPosition], [nEventMask])
DV_BUILTIN(nextkey) { return flags.input ? read_code("nextkey", args.first(2)) : Value(0); }

// __ACCEPT([xPrompt]), and __ACCEPTSTR() for what it read last.
DV_BUILTIN(__accept) { return read_text("accept", args.first(1)); }
DV_BUILTIN(__acceptstr) { return read_text("acceptstr", {}); }

// __WAIT([cPrompt], [nSeconds], , [cColor], [cGuiColor], [lEcho])
DV_BUILTIN(__wait) {
  if (!std_io().is_object() || !flags.input) return read_text("wait", {});
  const ScopedValue console(flags.console, flags.console || vgsGlobSettingL(gset::wait_forces_console, true));
  const ScopedValue echo(flags.wait_echo, args.logical_or(5, flags.wait_echo));
  const CommandColor color(args[3], args[4]);
  return read_text("wait", args.first(7));
}

// INKEYSTATUS([lRefresh]): the status bits. INKEYSTATUS(nBits): whether all of these are set.
DV_BUILTIN(inkeystatus) {
  if (args.is_numeric(0)) return (static_cast<uint32_t>(args.integer(0)) & ~vgsInkeyStatus()) == 0;
  if (args.logical_or(0, false) && refresh_key_status) refresh_key_status();
  return vgsInkeyStatus();
}

}  // namespace dv
