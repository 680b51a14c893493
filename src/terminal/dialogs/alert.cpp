#include "terminal/dialogs/alert.h"

#include "builtins/text/replace.h"
#include "core/global_settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/base/io_startup.h"
#include "terminal/dialogs/alert_layout.h"
#include "terminal/dialogs/alert_scopes.h"
#include "terminal/menu/drawing.h"
#include "terminal/screen/screen.h"
#include "terminal/windows/window_list.h"

namespace dv {
namespace {

enum Argument { kMessage, kButtons, kColours, kFrame, kTitle = 5, kMessageBox = 7 };
enum MoveKeyElement { kMoveKey = 1, kMoveDirection, kMoveStep };

constexpr int kFrameWithFill = 9;
constexpr int kMargin = 2;

int column_of(const MarkedLine& line, const CellRect& box) {
  const Alignment alignment = line.alignment != Alignment::unmarked
                                  ? line.alignment
                                  : static_cast<Alignment>(vgsGlobSettingI(gset::alert_line_mark, 0));
  const int spare = box.cols() - menu::length(line.text);
  return box.left + (alignment == Alignment::left    ? kMargin
                     : alignment == Alignment::right ? spare - kMargin
                                                     : spare / 2);
}

Value move_window(Block& block) {
  return send(vgsRuntimeStatus.window_manager, "movecurrent", block.captured(0), block.captured(1));
}

Value get_or_set(Block& block) { return block.args.has(0) ? block.captured(0) = block.args[0] : block.captured(0); }

class Alert {
 public:
  explicit Alert(Frame& frame)
      : frame_(frame),
        args_(frame.args),
        message_box_(args_[kMessageBox]),
        lines_(texts_of(alert_lines(args_[kMessage]))),
        buttons_(args_[kButtons].is_array() ? texts_of(args_[kButtons]) : TextLines{"Ok"}) {}

  int run() const {
    const DialogOutput output;
    call("setcolor", call("iscolor").is_true() ? "W+/R, W+/B" : "W+/N, I");
    if (args_.is_text(kColours) && !args_[kColours].is_empty()) call("setcolor", args_[kColours]);
    return needs_own_window() ? run_in_own_window() : run_in_place();
  }

 private:
  bool box_says(Name property) const { return message_box_.is_object() && get(message_box_, property).is_true(); }

  bool needs_own_window() const {
    if (!Value(vgsRuntimeStatus.window_manager).is_object()) return false;
    if (box_says("usesubwin")) return true;
    if (DvTui_winInit().current_id() == kBaseScreenId) return false;
    const AlertLayout layout(lines_, buttons_, AlertRoom::current_window, Excess::keep);
    return !layout.lines_fit || !layout.buttons_fit;
  }

  int run_in_place() const {
    const AlertLayout layout(lines_, buttons_, AlertRoom::current_window);
    const BorrowedRegion region(layout.box);
    const DialogKeys keys;
    return ask(layout);
  }

  int run_in_own_window() const {
    const AlertLayout on_screen(lines_, buttons_, AlertRoom::whole_screen);
    const OwnWindow window(on_screen.box);
    if (!window.is_open()) return kAlertHasNoWindow;
    DialogKeys keys;
    if (box_says("movekeysav")) {
      for (const Value entry : get(message_box_, "movekeys").elements()) {
        keys.bind(entry[kMoveKey].integer(), make_block(move_window, entry[kMoveDirection], entry[kMoveStep]));
      }
    }
    return ask(AlertLayout(on_screen.lines, buttons_, AlertRoom::current_window));
  }

  void draw(const AlertLayout& layout) const {
    const CellRect& box = layout.box;
    const std::string frame(args_.text_or(kFrame, vgsGlobSettingC(gset::message_box_frame, kSingleLineBox)));
    call("_t_dispbox", box.top, box.left, box.bottom, box.right, menu::fitted(frame, kFrameWithFill));
    if (const std::string title(args_.text_or(kTitle, "")); !vgs_isblank(frame) && !vgs_isblank(title)) {
      menu::write_at({box.top, box.left + 1}, title.substr(0, box.cols() - 2));
    }
    int row = box.top;
    for (const std::string& written : layout.lines) {
      const std::string text = replaced(replaced(written, ";;", ";"), "\\;", ";");
      const MarkedLine line(text);
      menu::write_at({++row, column_of(line, box)}, line.text);
    }
  }

  void add_buttons(Var prompt, const AlertLayout& layout) const {
    const int row = layout.box.top + static_cast<int>(layout.lines.size()) + 2;
    int column = std::max(layout.box.left + layout.gap + kMargin, 0);
    for (const std::string& caption : buttons_) {
      call("__atpromp2", by_ref(prompt), row, column, caption);
      column += menu::length(caption) + layout.gap;
    }
  }

  int ask(const AlertLayout& layout) const {
    const Var prompt = frame_.local();
    {
      const ScreenUpdate update;
      draw(layout);
      add_buttons(prompt, layout);
    }
    if (prompt.is_object() && message_box_.is_object()) put(prompt, "timeout", get(message_box_, "timeout"));
    return call("__menuto2", by_ref(prompt), make_block(get_or_set, frame_.local(0)), "alert_ret").integer_or(0);
  }

  Frame& frame_;
  const Args args_;
  const Value message_box_;
  const TextLines lines_;
  const TextLines buttons_;
};

}  // namespace

Value alert_lines(Value message) {
  if (message.size() > 0) return message;
  return message.is_text() ? call("__splittxt", message) : array_of("Unknown Error");
}

// _T_ALERT(cMessage | aLines, [aButtons], [cColours], [cFrame], [x], [cTitle], [x], [oMessageBox]): the number of the
// chosen button; 0 after Esc or the time limit; -2 when it needs a window of its own and gets none.
DV_PROCEDURE(_t_alert) { return Alert(frame).run(); }

}  // namespace dv
