// The overlapping text windows, from the bottom-most to the top-most, and the picture that they make together.
// The current window is always the top-most, so output into it can be shown without composing.
#pragma once

#include <list>
#include <optional>
#include <string>

#include "terminal/cells/cell_window.h"
#include "terminal/screen/colours.h"
#include "terminal/screen/screen.h"

namespace dv {

inline constexpr int kBaseScreenId = 0;
inline constexpr int kNoWindow = -1;

enum class Side { top, left, bottom, right };

// The sides on which a window may pass the board.
struct Overstep {
  bool top = false;
  bool left = false;
  bool bottom = false;
  bool right = false;
};

struct TerminalWindow {
  int id;
  CellWindow outer;                 // frame and usable area
  std::optional<CellWindow> inner;  // the usable area, when it is not the whole window
  ColourSetting color;
  Overstep overstep;
  std::optional<Cell> shadowAttr;  // a shadow takes one more row and column

  CellWindow& usable() { return inner ? *inner : outer; }
  CellRect extent() const;  // with the shadow
};

struct WindowList {
  std::list<TerminalWindow> stack;
  TerminalWindow* current = nullptr;  // null: the base screen
  ColourSetting base_color;
  CellRect board;  // where windows stay; at first one row and column larger than the screen
  bool shadows = false;
  std::string shadow_color;

  int current_id() const { return current != nullptr ? current->id : kBaseScreenId; }
  int highest_id() const;  // kNoWindow when there is none
};

// Set up by its first use.
WindowList& DvTui_winInit();

// A blank window on top of the others, with the lowest free id. kNoWindow when it does not fit or no id is left.
int DvTui_winCreate(const CellRect& area);
// Raises the window and sends output to it. Any other id selects the base screen.
void DvTui_winSelect(int id);
// Destroys the current window and selects the base screen. False when none is current.
bool DvTui_winDelete();

// Between the current colours and those of the current window or the base screen.
void DvTui_winSaveColor();
void DvTui_winApplyColor();

// Gives the current window a shadow, while shadows are on and if there is room for it.
void DvTui_winAddShadow();
// Shows the base screen with all windows over it.
void DvTui_winCompose();
// Shows the base screen alone.
void show_base_screen();

// Sends output to the base screen, beneath the windows, until the end of the scope. Unlike selecting the base screen
// it hides nothing, and the current window keeps its cursor. Does nothing while no window is current.
class [[nodiscard]] BeneathWindows : Pinned {
 public:
  BeneathWindows();
  ~BeneathWindows();

 private:
  ScreenUpdate update_;
  std::optional<CellWindow> picture_;
  CellPos cursor_;
  CellPos base_cursor_;
};

}  // namespace dv
