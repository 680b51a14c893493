#include "terminal/application/interrupt.h"

#include "core/frame/statement_hook.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/startup/quit.h"
#include "core/startup/signals.h"
#include "core/status.h"
#include "terminal/device/display.h"
#include "terminal/keys/key_reader.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/output.h"

namespace dv {
namespace {

constexpr int kQuitByBreak = -11;  // for INITIOQUIT
constexpr int kBoxRows = 12;
constexpr int kBoxColumns = 54;
constexpr CellPos kTextOrigin{2, 2};

bool asking = false;

// In the top-left corner, where the screen is too small for the usual place.
CellWindow curs_err_init() {
  const CellPos origin{screen.curscr.rows() <= 20 ? 1 : 6, screen.curscr.cols() < 66 ? 1 : 13};
  CellWindow box(CellRect::at(origin, kBoxRows, kBoxColumns));
  box.fill(box.whole(), mapped_cell('*'));
  box.fill({1, 1, kBoxRows - 2, kBoxColumns - 2}, mapped_cell(' '));
  return box;
}

CellWindow question_box() {
  const ScopedValue attributes(screen.cur_attribs, screen.cur_attribs);
  select_colour(kStandardItem);
  CellWindow box = curs_err_init();
  const std::string key_name = call("inkey2str", terminal_watch.break_key).string();
  vgs_gmvwaddstr(&box, kTextOrigin + CellPos{2, 9}, "  DO YOU REALLY WANT TO EXIT ??");
  vgs_gmvwaddstr(&box, kTextOrigin + CellPos{4, 9}, format(" Press the Interrupt Key (%s)", key_name.c_str()));
  vgs_gmvwaddstr(&box, kTextOrigin + CellPos{5, 8}, "again to QUIT or any key to continue");
  return box;
}

void ask_in_box(int cause) {
  CellWindow beneath = screen.curscr;
  CellWindow box = question_box();
  display::ring_bell();
  show_window(box);
  if (read_key_directly() == terminal_watch.break_key) quit_interrupted();
  DV_TRACE(kTraceSignals, "%s signal_tAbort(%d)/%d before vgs_doerr_end_ref() %s\n", vgs_timestr(), cause, __LINE__,
           vgsCallstack());
  const ScreenUpdate update;
  DvTui_mark_repaint();
  show_window(beneath);
  DvTui_refresh();
}

}  // namespace

void signal_tAbort(int cause) {
  const bool by_menu = vgsGlobSettingL(gset::ask_before_quit, true);
  DV_TRACE(kTraceSignals,
           "%s signal_tAbort(%d) via_InitIoQuit=%d itFinilizing=%d stdscr=%p ovApplic=%p ovStdio=%p %s\n",
           vgs_timestr(), cause, by_menu, quitting(), static_cast<void*>(screen.stdscr),
           static_cast<void*>(vgsRuntimeStatus.oApplic), static_cast<void*>(vgsRuntimeStatus._oStdIO), vgsCallstack());
  if (quitting()) return;  // a second shut-down would cut the first short
  if (asking || screen.stdscr == nullptr || !application().is_object() || !std_io().is_object()) quit_interrupted();
  const ScopedValue open(asking, true);
  const ScopedValue visible(screen.deferred, false);
  const TemporaryScope temporaries;
  if (by_menu) {
    call("initioquit", kQuitByBreak, Value());
  } else {
    ask_in_box(cause);
  }
}

}  // namespace dv
