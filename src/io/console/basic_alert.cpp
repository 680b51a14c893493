// ALERT without a screen: a box on standard output, and a number from standard input.
//
//   +--------------------------------------------------------------------------
//   | Delete the record?
//   +---------------------------0:Esc, 1:Yes, 2:No---------------------------->
#include "builtins/text/replace.h"
#include "core/runtime.h"
#include "core/status.h"
#include "core/text/text.h"
#include "io/console/channels.h"
#include "io/console/standard_input.h"

namespace dv {
namespace {

constexpr size_t kWidth = 74;

// An element that is no text raises 201.
std::vector<std::string> texts_of(Value list) {
  if (list.is_text()) return split_text(list.text());
  std::vector<std::string> texts;
  for (const Value element : list.elements()) texts.emplace_back((Value("") + element).text_or(""));
  return texts;
}

std::string option_text(Frame& frame, Value options, bool with_escape) {
  if (options.is_empty()) return with_escape ? " 0:Esc, 1:ok " : " 1:ok ";
  if (!options.is_text()) frame.typed_local(Type::array) = options;  // refuses what is no array

  std::string text = with_escape ? "0:Esc" : "";
  for (int number = 1; const std::string& choice : texts_of(options)) {
    text += (text.empty() ? "" : ", ") + std::to_string(number++) + ":" + choice;
  }
  return text;
}

std::string option_line(const std::string& text) {
  constexpr size_t kRoom = kWidth - 1;
  std::string line = "+" + std::string(text.size() < kRoom ? (kRoom - text.size()) / 2 : 1, '-') + text;
  line.resize(std::max(line.size(), kWidth), '-');
  return line + "> ";
}

}  // namespace

// _BALERT(cMessage | aLines, [cOptions | aOptions], , [lNoInput], , [lWithEscape]): the number typed, or 0.
DV_PROCEDURE(_balert) {
  const Value message = frame.param(0);
  if (!message.is_array() && !message.is_text()) return 0;
  const bool interactive = application().is_object() && std_io().is_object() && !frame.args.logical_or(3, false);
  const std::string new_line = interactive ? send(std_io(), "newline").string() : "\r\n";

  out_std(new_line + "+" + std::string(kWidth, '-'));
  for (const std::string& line : texts_of(message)) out_std(new_line + "| " + line);
  out_std(new_line + option_line(option_text(frame, frame.param(1), frame.args.logical_or(5, true))));

  if (interactive && flags.input) return truncate_to_int(vgs_atod(read_input_line().value_or("")));
  out_std("0" + new_line);
  return 0;
}

}  // namespace dv
