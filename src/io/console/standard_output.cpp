// OUTSTD and OUTERR, which bypass the channels.
#include "core/runtime.h"
#include "core/startup/console.h"
#include "core/startup/diagnosis.h"
#include "core/text/text.h"
#include "io/console/channels.h"

namespace dv {
namespace {

enum OutMode { kUnchanged = 0, kNulReplaced = 1, kCarets = 2, kCaretsButLayout = 3, kFirstNumeric = 4 };

constexpr const char* kNumericForms[] = {"\\%03o", "{\\%03o}", "0x%02x", "{0x%02x}", "CHR(%d)", "{CHR(%d)}"};

std::string escaped(char control) {
  const int mode = vgs_flagto.outmode;
  const bool is_layout = control == '\a' || control == '\n' || control == '\r';
  if (mode == kCarets || (mode == kCaretsButLayout && !is_layout)) return {'^', static_cast<char>(control + '@')};
  if (mode >= kFirstNumeric && mode - kFirstNumeric < std::ssize(kNumericForms)) {
    return format(kNumericForms[mode - kFirstNumeric], control);
  }
  return {control == '\0' ? settings.nul_replacement : control};
}

std::string printable(std::string_view text) { return std::string(until_nul(_raw_outMode(text))); }

std::string printable_list(Args values, const char* routine) {
  OpenConsole();
  if (console_test_log()) debug_log("%s %s() %s\n", vgs_timestr(), routine, vgsCallstack());
  std::string list;
  for (int i = 0; i < values.count(); ++i) list += (i > 0 ? " " : "") + printable(display_text(values[i]));
  return list;
}

}  // namespace

std::string _raw_outMode(std::string_view text, bool escape_backslash) {
  if (console_test_log()) debug_log("%s _raw_outMode() %s\n", vgs_timestr(), vgsCallstack());
  const int mode = vgs_flagto.outmode;
  if (mode == kUnchanged || (mode == kNulReplaced && until_nul(text).size() == text.size())) return std::string(text);

  std::string shown;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < ' ') {
      shown += escaped(c);
    } else {
      shown.append(escape_backslash && c == '\\' ? 2 : 1, c);
    }
  }
  return shown;
}

void out_std(std::string_view text) {
  OpenConsole();
  write_output(printable(text));
}

// OUTSTD([xValue, ...])
DV_BUILTIN(outstd) {
  write_output(printable_list(args, "OutStd"));
  return {};
}

// OUTERR([xValue, ...])
DV_BUILTIN(outerr) {
  write_error(printable_list(args, "OutErr"));
  return {};
}

}  // namespace dv
