// `?` and `??`. When the screen needs more than the text (a colour, a font, GUI printing), it gets the values in a
// pass of its own, and the files get theirs afterwards with the console switched off.
#include "core/runtime.h"
#include "core/status.h"
#include "io/console/channels.h"
#include "io/console/command_color.h"

namespace dv {
namespace {

enum class Start { same_line, new_line };

// What follows the text in "qout" and "qqout".
struct Style {
  Value color, font, print_color, split, extra;
};

struct [[nodiscard]] FilesOff {
  ScopedValue<bool> alternate{flags.alternate, false}, extra{flags.extra, false}, print{flags.print, false};
};

bool gui_printing() { return gui_mode() && flags.print_gui; }

void write_plain(Start start, Args values) {
  if (start == Start::new_line) _raw_printn();
  for (int i = 0; i < values.count(); ++i) {
    if (i > 0) _raw_print(" ");
    vgsQqoutValue(values[i]);
  }
}

// Hands the values to `show`, which writes them on the screen, and then writes them to the files.
template <class Show>
void write_in_two_passes(Start start, Args values, Show show) {
  {
    const FilesOff files_off;
    if (start == Start::new_line) show("qout", vgs_nil);
    for (int i = 0; i < values.count(); ++i) {
      if (i > 0) show("qqout", " ");
      show("qqout", display_text(values[i]));
    }
  }
  const ScopedValue console_off(flags.console, false);
  if (flags.alternate || flags.extra || flags.print) write_plain(start, values);
}

Value write_values(Start start, Args values) {
  if (gui_printing() && std_io().is_object()) {
    write_in_two_passes(start, values, [](Name message, Value text) { send(std_io(), message, text); });
  } else {
    write_plain(start, values);
  }
  return {};
}

// `options` are cColor, cGuiColor, oFont, cPrintColor, the split and one more.
Style style_of(Args options) {
  Style style{.split = options[4], .extra = options[5]};
  if (gui_mode() || terminal_mode()) style.color = applicable_color(options[0], options[1]);
  if (gui_mode() && (options[2].is_object() || options[2].is_array())) style.font = options[2];
  if (gui_mode() && !options[3].is_empty()) style.print_color = options[3];
  return style;
}

Value write_styled(Start start, Args options, Args values) {
  DV_TRACE(kTraceOutput, "%s %s() values=%d console=%d device=%d print_gui=%d _prt_row=%d _prt_col=%d\n", vgs_timestr(),
           start == Start::new_line ? "Qout6" : "Qqout6", values.count(), flags.console, vgs_flagto.device,
           flags.print_gui, _prt_row, _prt_col);
  if (!(flags.console || gui_printing()) || !std_io().is_object()) return write_values(start, values);
  const Style style = style_of(options);
  write_in_two_passes(start, values, [&](Name message, Value text) {
    send(std_io(), message, text, style.color, style.font, style.print_color, style.split, style.extra);
  });
  return {};
}

// How many options come before the values, and what they are.
struct Form {
  int number;
  const char* options;
};
constexpr Form kColored{2, "cColor,cGuicolor"};
constexpr Form kWithFont{3, "cColor,cGuicolor,oFont"};
constexpr Form kWithAll{6, "cColor,cGuicolor,oFont,cPrintColor,split,NIL"};

Value write_with_options(Start start, const Form& form, Args args) {
  if (args.count() < form.number) {
    vgs_rte(Err::too_few_args,
            format("%s%d(%s,[list]): at least %d arguments required", start == Start::new_line ? "Qout" : "Qqout",
                   form.number, form.options, form.number));
    return {};
  }
  const TemporaryScope temporaries;
  const Args values = args.from(form.number);
  if (form.number != kColored.number) return write_styled(start, args.first(form.number), values);
  if (values.count() == 0) return write_values(start, values);
  const CommandColor color(args[0], args[1]);
  return write_values(start, values);
}

}  // namespace

// QOUT([xValue, ...]): a new line, and the values with a blank between them.
DV_BUILTIN(qout) {
  return args.count() < 0 ? vgs_rte_intern(Err::negative_count, "Qout()")
                          : write_values(Start::new_line, args).record();
}

// QQOUT([xValue, ...])
DV_BUILTIN(qqout) {
  return args.count() < 0 ? vgs_rte_intern(Err::negative_count, "Qqout()")
                          : write_values(Start::same_line, args).record();
}

// QOUT2(cColor, cGuiColor, [xValue, ...]), QQOUT2(...)
DV_BUILTIN(qout2) { return write_with_options(Start::new_line, kColored, args); }
DV_BUILTIN(qqout2) { return write_with_options(Start::same_line, kColored, args); }

// QOUT3(cColor, cGuiColor, oFont, [xValue, ...]), QQOUT3(...)
DV_BUILTIN(qout3) { return write_with_options(Start::new_line, kWithFont, args); }
DV_BUILTIN(qqout3) { return write_with_options(Start::same_line, kWithFont, args); }

// QOUT6(cColor, cGuiColor, oFont, cPrintColor, xSplit, NIL, [xValue, ...]), QQOUT6(...)
DV_BUILTIN(qout6) { return write_with_options(Start::new_line, kWithAll, args); }
DV_BUILTIN(qqout6) { return write_with_options(Start::same_line, kWithAll, args); }

}  // namespace dv
