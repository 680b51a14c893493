// MEMOEDIT() in terminal mode: the arguments are checked and given their defaults, and the editor runs.
#include <algorithm>

#include "core/global_settings.h"
#include "core/runtime.h"
#include "io/console/positions.h"
#include "terminal/memo_edit/editor.h"
#include "terminal/screen/screen.h"

namespace dv::memo {
namespace {

enum Argument : int {
  kText,
  kTop,
  kLeft,
  kBottom,
  kRight,
  kEditMode,
  kUserFunction,
  kLineLength,
  kTabSize,
  kTextRow,
  kTextColumn,
  kWindowRow,
  kWindowColumn,
};

constexpr int kKeepSwitches = -1;
constexpr int kDefaultTabSize = 4;
// The editor keeps the blanks of a tab, so the text's memory follows the text only while a tab is narrow; a line
// longer than any screen scrolls sideways.
constexpr int kLongestLine = 65535, kWidestTab = 256;

// The editor reflows freely: a soft line end is no more than the blank that the editor wrote before it.
std::string without_soft_returns(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kSoftReturn && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

EditRequest request_of(Args args) {
  EditRequest request;
  request.text = without_soft_returns(args[kText].text_or(""));
  request.window = {held_cell(args[kTop], 0), held_cell(args[kLeft], 0), held_cell(args[kBottom], screen.rows - 1),
                    held_cell(args[kRight], screen.cols - 1)};
  request.edit = args[kEditMode].logical_or(true);
  request.user_function = args[kUserFunction].text_or("");
  request.display_only = args[kUserFunction].is_logical() && !args[kUserFunction].logical();
  const int line_length = args.integer_within(kLineLength, 0, kLongestLine, 0);
  request.line_length = line_length >= 1 ? line_length : request.window.cols();
  // A tab size of 0 or less stands for the default.
  request.tab_size = args.integer_within(kTabSize, 0, std::min(request.line_length, kWidestTab), kDefaultTabSize);
  const auto place = [&](int i) { return args.integer_within(i, 0, kFarthestCell, 0); };
  request.text_place = {place(kTextRow), place(kTextColumn)};
  request.window_place = {place(kWindowRow), place(kWindowColumn)};
  return request;
}

Value edit_memo(Frame& frame) {
  const Args args = frame.args;
  require_screen("MemoEdit()");
  const EditRequest request = request_of(args);
  const Value given = args[kText].is_text() ? args[kText] : Value("");
  if (request.window.empty() || request.line_length < 1) return given;
  if (const int switches = vgsGlobSettingI(gset::memo_edit_switches, 0x3F); switches != kKeepSwitches) {
    edit_switches = switches;
  }
  const std::optional<std::string> edited = MemoEditor(request).run();
  return edited ? Value(*edited) : given;
}

}  // namespace

// _TMEMOEDIT([cText], [nTop], [nLeft], [nBottom], [nRight], [lEditMode], [cUserFunction | lShowOnly], [nLineLength],
//            [nTabSize], [nTextRow], [nTextColumn], [nWindowRow], [nWindowColumn])
DV_BUILTIN(_tmemoedit) { return run_in_frame("durvanta", "_tmemoedit", 0, args, edit_memo); }

}  // namespace dv::memo
