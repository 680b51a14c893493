// What F1 does in a program that has no HELP procedure of its own.
#include <algorithm>

#include "core/runtime.h"
#include "core/text/text.h"
#include "core/variable/symbols.h"

namespace dv {
namespace {

constexpr std::string_view kMemoEditors[] = {"_gmemoedit", "memoeditha", "_tmemoedit"};

// Frames without line numbers count too.
bool memo_editor_runs() {
  for (const proc_frame* frame = current_frame; frame->previous; frame = frame->previous) {
    const std::string name = lower_case(std::string_view(frame->procedure_name).substr(0, kSignificantName));
    if (std::ranges::count(kMemoEditors, name) > 0) return true;
  }
  return false;
}

}  // namespace

// HELP(cProcedure, nLine, cReadVar, nKey): shows the memo editor's help while one runs; F1's block is given these.
DV_BUILTIN(help) {
  if (memo_editor_runs()) call_with("_memoedhel", args);
  return vgs_zero;
}

}  // namespace dv
