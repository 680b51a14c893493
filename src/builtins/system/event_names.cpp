#include "builtins/system/event_names.h"

#include "core/text/text.h"
#include "core/util/format.h"

namespace dv {
namespace {

// Event types with consecutive numbers.
struct EventRun {
  int first;
  std::string_view names;
};

constexpr EventRun kEventRuns[] = {
    {1,
     "Timer MouseButtonPress MouseButtonRelease MouseButtonDblClick MouseMove KeyPress KeyRelease FocusIn FocusOut "
     "Enter Leave Paint Move Resize Create Destroy Show Hide Close Quit Reparent ShowMinimized ShowNormal "
     "WindowActivate WindowDeactivate ShowToParent HideToParent ShowMaximized"},
    {30,
     "Accel Wheel AccelAvailable CaptionChange IconChange ParentFontChange ApplicationFontChange ParentPaletteChange "
     "ApplicationPaletteChange"},
    {40, "Clipboard"},
    {42, "Speech"},
    {50, "SockAct AccelOverride"},
    {60, "DragEnter DragMove DragLeave Drop DragResponse"},
    {70, "ChildInserted ChildRemoved LayoutHint ShowWindowRequest"},
    {80, "ActivateControl DeactivateControl"},
};

}  // namespace

std::string vgs_eventName(int type) {
  for (const EventRun& run : kEventRuns) {
    int number = run.first;
    for (const std::string_view name : split_words(run.names, " ")) {
      if (number++ == type) return format("%d=", type).append(name);
    }
  }
  return std::to_string(type);
}

}  // namespace dv
