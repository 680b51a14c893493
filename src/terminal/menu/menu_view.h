// A bar or a pull-down on the screen, for the length of one `display`: the drawing and the key loop that both have.
// An action may change or close the menu, so entries are looked up afresh at every step.
#pragma once

#include <optional>

#include "terminal/menu/drawing.h"
#include "terminal/menu/layout.h"

namespace dv::menu {

// What `display` answers besides a position.
constexpr int kLeftWithoutChoice = 0, kNotRun = -1;

class MenuView : Pinned {
 public:
  MenuView(Value menu, ColourItem hot_keys);

  // Draws the whole menu without a highlight, laid out anew if it has changed.
  virtual void show() const = 0;
  void highlight(int position) const;
  // Gives the pull-down of that item its place, unless it has one.
  void place_submenu(int position) const;

  // The key loop, from the current item on.
  int run() const;

 protected:
  ~MenuView() = default;

  virtual void draw(const Entry& entry, bool highlighted) const = 0;
  virtual CellPos submenu_place(const Entry& entry) const = 0;
  // True when the key has ended the menu.
  virtual bool leaves_on(int /*key*/) const { return false; }
  // Carries out the chosen item. Answers the result of `display`, or nothing when the menu goes on.
  virtual std::optional<int> choose(int position, Value item) const = 0;

  void draw_entries() const;
  void write_caption(CellPos place, const Entry& entry, bool highlighted) const;
  // Both are true when the menus are to end: the action did not answer .F., or one of the pull-down's ran.
  static bool run_action(Value item);
  bool run_submenu(int position, Value pull_down) const;

  const Value menu_;
  const std::string colours_;

 private:
  // Nothing leaves the menu.
  struct Step {
    int position;
    bool chosen = false;
  };
  std::optional<Step> step_for(int key, int position) const;
  int wait_for_key(int position) const;
  void leave_entry(int position) const;

  const std::string hot_key_colour_;
};

// The position itself when it is shown, else that of the last selectable entry: a pull-down may be cut off.
int shown_position(Value menu, int position);

}  // namespace dv::menu
