// The class `_tStdIO`: boxes, scrolling, saved screens and updates.
#include <algorithm>

#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "io/base/io_startup.h"
#include "io/console/channels.h"
#include "io/console/status_message.h"
#include "terminal/screen/boxes.h"
#include "terminal/screen/output.h"
#include "terminal/screen/screen_values.h"
#include "terminal/std_io/terminal_std_io.h"

namespace dv {
namespace {

std::string frame_text(Value frame) {
  if (frame.is_text()) return frame.string();
  return frame.number_or(0) == kDoubleFrameType ? vgsGlobSettingC(gset::double_frame, kDoubleLineBox)
                                                : vgsGlobSettingC(gset::single_frame, kSingleLineBox);
}

// dispbox([nTop], [nLeft], [nBottom], [nRight], [cFrame | nType], [cColours])
Value dispbox(Method& m) {
  const Drawing drawing;
  return call("_t_dispbox", m.args[1], m.args[2], m.args[3], m.args[4], frame_text(m.args[5]), m.args[6]);
}

// scroll([nTop], [nLeft], [nBottom], [nRight], [nUp], [nLeftward]): the status bar and the cursor stay where they are.
Value scroll(Method& m) {
  const Drawing drawing;
  const Value bar = screen.stdscr == &screen.base ? enabled_status_bar() : Value();
  if (bar.is_object()) {
    const int row = send(bar, "row", Value(), false).integer_or(-1);
    clr_w_blanks(screen.base, {row, 0, row, screen.base.cols() - 1});
  }
  const Value result = call_with("_t_scroll", m.args.from(1).first(6));
  if (bar.is_object()) {
    const CellPos cursor = screen.cursor;
    send(bar, "show");
    note_cursor(m.self, cursor);
    DvTui_setpos(cursor);
  }
  return result;
}

void clear_and_home(Value self) {
  send(self, "scroll");
  send(self, "setpos", 0, 0);
}

// clearscr(): also parts what a plain log of standard output shows before and after.
Value clearscr(Method& m) {
  const Drawing drawing;
  if (!screen.deferred) {
    out_std(m.self[stdio::kNewLine].string());
    DvTui_mark_repaint();
  }
  clear_and_home(m.self);
  return {};
}

// savescr([nTop], [nLeft], [nBottom], [nRight]); or SAVE SCREEN, as savescr([lKeep]).
Value savescr(Method& m) {
  const WindowCursor cursor;
  const Args args = m.args.from(1);
  if (args.count() > 1 || (args.count() == 1 && !args[0].is_logical())) return call_with("_t_savescr", args.first(4));
  const Value saved = call("_t_xsavesc");
  if (args.logical_or(0, false)) m.self[stdio::kSavedScreen] = saved;
  return saved;
}

void clear_region(Value self, Args corners) {
  if (!std::ranges::all_of(corners, [](Value corner) { return corner.is_numeric(); })) return;
  if (corners.number(0) > corners.number(2) || corners.number(1) > corners.number(3)) return;
  send(self, "scroll", corners[0], corners[1], corners[2], corners[3]);
  send(self, "setpos", corners[0], corners[1]);
}

// restscr(nTop, nLeft, nBottom, nRight, screen), restscr(screen), or RESTORE SCREEN as restscr().
Value restscr(Method& m) {
  const Drawing drawing;
  const Args args = m.args.from(1).first(5);
  const bool last_saved = std::ranges::all_of(args, [](Value argument) { return argument.is_nil(); });
  if (vgsGlobSettingL(gset::restscreen_option, true)) {
    if (last_saved || args.count() == 1) {
      clear_and_home(m.self);
    } else if (args.count() >= 4) {
      clear_region(m.self, args.first(4));
    }
  }
  return last_saved ? call("_t_xrestsc") : call_with("_t_restscr", args);
}

// The runtime sends these two while it copies or releases a value, so they must not copy their arguments.
Value copy_screen_value(Args args) {
  cpyscrvar(args[1], args[2]);
  return {};
}

Value delete_screen_value(Args args) {
  delscrvar(args[1]);
  return {};
}

Value dispbegin(Method& m) {
  m.self[stdio::kDispBegin] += 1;
  return call("_t_dispbeg");
}

Value dispend(Method& m) {
  m.self[stdio::kDispBegin] -= 1;
  return call("_t_dispend");
}

}  // namespace

void add_region_methods(Class& c) {
  c.method("dispbox", dispbox, 7)
      .method("scroll", scroll, 7)
      .method("clearscr", clearscr, 5)
      .method("savescr", savescr, 5)
      .method("restscr", restscr, 6)
      .method("cpyscrvar", copy_screen_value, 2)
      .method("delscrvar", delete_screen_value, 1)
      .method("chr2screen", forwards_to("_t_chr2scr", 1), 1)
      .method("screen2chr", forwards_to("_t_screen2", 1), 1)
      .method("scrdos2unix", forwards_to("_t_scrdos2", 6), 6)
      .method("scrunix2dos", forwards_to("_t_scrunix", 5), 5)
      .method("dispbegin", dispbegin)
      .method("dispend", dispend)
      .method("dispcount", forwards_to("_t_dispcou", 0))
      .method("refresh", draws_with("_t_refresh", 0));
}

}  // namespace dv
