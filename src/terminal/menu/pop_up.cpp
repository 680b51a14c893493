// The class `_tPopUp`: a pull-down menu on the terminal.
#include "core/keyboard/keys.h"
#include "forms/menu/item.h"
#include "forms/menu/menu.h"
#include "terminal/menu/menu_view.h"
#include "terminal/screen/screen.h"

namespace dv::menu {
namespace {

class PullDownView final : public MenuView {
 public:
  explicit PullDownView(Value pull_down) : MenuView(pull_down, kHotKey) {}

  void show() const override;

 private:
  std::string border() const { return menu_[kBorder].string(); }

  void draw(const Entry& entry, bool highlighted) const override { DISPLAYPOP(entry, highlighted); }

  CellPos submenu_place(const Entry& entry) const override {
    return entry.place + CellPos{0, length(entry.text) + (border().empty() ? 0 : 1)};
  }

  // The menu above reads the arrow again, moves to its neighbouring item and opens that.
  bool leaves_on(int key) const override {
    if (key != key::left && key != key::right) return false;
    call("__keyboard", std::string{static_cast<char>(key), key::enter}, false);
    return true;
  }

  std::optional<int> choose(int position, Value item) const override {
    const Value data = get(item, "data");
    if (!data.is_block() && !data.is_object()) return position;
    if (data.is_block()) menuChoiceId = get(item, "id").integer();  // the action may ask for it
    const bool ends = data.is_block() ? run_action(item) : run_submenu(position, data);
    return ends ? std::optional(-position) : std::nullopt;
  }

  void DISPLAYPOP(const Entry& entry, bool highlighted) const {
    if (!is_separator(entry.item)) return write_caption(entry.place, entry, highlighted);
    if (border().size() < kFrameLength + kSeparatorLength || menu_[kBorder].is_empty()) {
      return write_at(entry.place, std::string(entry.text.size(), '-'), colours_);
    }
    const std::string line = border().substr(kFrameLength);
    write_at(entry.place + CellPos{0, -1}, line[0] + std::string(entry.text.size(), line[1]) + line[2], colours_);
  }
};

// What follows the caption of an item that opens a further pull-down: a blank, and the style that the item was given
// or else the menu's mark.
std::string submenu_suffix(Value pull_down, Value item) {
  if (!get(item, "data").is_object()) return "";
  const std::string style = get(item, "style").string();
  return ' ' + (style.empty() || style == kDefaultStyle ? pull_down[kSubmenuMark].string() : style);
}

int widest_text(Value pull_down) {
  int widest = 0;
  for (const Value item : pull_down[kItems].elements()) {
    const TemporaryScope temporaries;
    widest = std::max(widest, length(Caption(item).text) + length(submenu_suffix(pull_down, item)));
  }
  return widest;
}

// The box keeps room for one character on the screen. Its bottom may lie below the screen.
CellRect box_of(Value pull_down, int frames) {
  const auto held = [](int edge, int last) { return std::max(0, std::min(edge, last)); };
  const int span = widest_text(pull_down) - 1 + frames;
  const Value left = pull_down[kLeft], right = pull_down[kRight];
  const int wanted_right = held(right.integer_or(vgmaxcol()), vgmaxcol());
  CellRect box;
  box.top = held(pull_down[kTop].integer_or(0), vgmaxrow() - frames);
  box.bottom = box.top + item_count(pull_down) - 1 + frames;
  box.left = held(left.integer_or(right.is_nil() ? 0 : wanted_right - span), vgmaxcol() - frames);
  box.right = held(std::max(right.is_nil() ? box.left + span : wanted_right, box.left + frames), vgmaxcol());
  return box;
}

void lay_out(Value pull_down) {
  begin_layout(pull_down);
  pull_down[kOpen] = false;
  const int inset = pull_down[kBorder].is_empty() ? 0 : 1;
  CellRect box = box_of(pull_down, 2 * inset);
  if (box.bottom > vgmaxrow()) {
    vgs_rte(Err::developer_warning, "PopUp:Display(): too many items, ignoring rest");
    box.bottom = vgmaxrow();
  }
  const int width = std::max(1, box.cols() - 2 * inset);
  pull_down[kWidth] = width;
  for (int i = 0; i < std::min(box.rows() - 2 * inset, item_count(pull_down)); ++i) {
    const TemporaryScope temporaries;
    const Value item = item_at(pull_down, i + 1);
    const Caption caption(item);
    const std::string suffix = submenu_suffix(pull_down, item);
    const std::string text = fitted(fitted(caption.text, std::max(1, width - length(suffix))) + suffix, width);
    append_entry(pull_down, {box.origin() + CellPos{inset + i, inset}, text, caption.initial, item});
  }
  finish_layout(pull_down, box);
}

void PullDownView::show() const {
  const ScreenUpdate update;
  if (needs_layout(menu_)) lay_out(menu_);
  save_region(menu_);
  menu_[kOpen] = true;
  const CellRect box = region_of(menu_);
  const std::string frame = fitted(border().substr(0, kFrameLength), kFrameLength + 1);  // filled with blanks
  call("dispbox", box.top, box.left, box.bottom, box.right, frame, colours_);
  draw_entries();
}

// display([lActivate], [lShow]): minus the position of an item whose action ran, the position of a chosen item without
// one, 0 without a choice, -1 when it did not run. The box stays until `close`.
Value display(Method& m) {
  const bool activated = m.args.logical_or(1, true), shown = m.args.logical_or(2, true);
  if ((activated || shown) && !ensure_current(m.self)) return kLeftWithoutChoice;
  const PullDownView view(m.self);
  if (needs_layout(m.self)) lay_out(m.self);
  if (!shown) return kNotRun;

  view.show();
  const int position = shown_position(m.self, current_position(m.self));
  if (activated && position > 0) return view.run();
  view.highlight(position);
  view.place_submenu(position);
  return kNotRun;
}

Value close(Method& m) {
  restore_region(m.self);
  m.self[kOpen] = false;
  return {};
}

void init(Method& m) {
  m.inherited();
  put(m.self, "border", "  ");  // too short, so the default frame
  m.self[kSubmenuMark] = " ...";
  m.self[kOpen] = false;
  m.self[kRegion] = make_array();
  put(m.self, "colorspec", "");
}

Value axit(Method& m) {
  if (send(m.self, "isopen").is_true()) send(m.self, "close");
  for (const Ivar list : {kSavedActions, kEntries, kItems, kRegion}) m.self[list] = make_array();
  return {};
}

// shortcolor([cColours], [nItem]): the colour of a hot key.
Value shortcolor(Method& m) { return _SHORTCOLO(std::string(m.args.text_or(1, "")), m.args.integer_or(2, 0)); }

}  // namespace

DV_CLASS(_tPopUp, _tpopupnew) {
  c.parent("_PopUp")
      .public_name("popup")
      .method("init", init, 5)
      .method("axit", axit)
      .method("close", close)
      .method("display", display, 2)
      .method("shortcolor", shortcolor, 2)
      .method("isopen", [](Method& m) { return m.self[kOpen]; });
}

}  // namespace dv::menu
