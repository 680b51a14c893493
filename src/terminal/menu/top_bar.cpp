// The class `_tTopBar`: the menu bar on the terminal.
#include "forms/menu/item.h"
#include "forms/menu/menu.h"
#include "terminal/menu/menu_view.h"
#include "terminal/screen/screen.h"

namespace dv::menu {
namespace {

class BarView final : public MenuView {
 public:
  using MenuView::MenuView;

  void show() const override;

 private:
  void draw(const Entry& entry, bool highlighted) const override { DISPLAYTOP(entry, highlighted); }
  CellPos submenu_place(const Entry& entry) const override { return entry.place + CellPos{1, 0}; }

  std::optional<int> choose(int position, Value item) const override {
    const Value data = get(item, "data");
    const bool ends = data.is_block() ? run_action(item) : data.is_object() && run_submenu(position, data);
    return ends ? std::optional(position) : std::nullopt;
  }

  // Delimiters push an entry in the first column to the right.
  void DISPLAYTOP(const Entry& entry, bool highlighted) const {
    if (is_separator(entry.item)) {
      if (!menu_[kSeparator].is_empty()) write_at(entry.place, menu_[kSeparator].string(), colours_);
      return;
    }
    const std::string delimiters = menu_[kDelimiters].string();
    if (delimiters.empty()) return write_caption(entry.place, entry, highlighted);
    const auto [row, column] = CellPos{entry.place.row, std::max(entry.place.col, 1)};
    const int end = column + length(entry.text);
    write_at({row, column - 1}, delimiters.substr(0, 1), colours_);
    write_caption({row, column}, entry, highlighted);
    if (end <= vgmaxcol()) write_at({row, end}, delimiters.substr(1), colours_);
  }
};

int own_or(Value coordinate, int running, int last) {
  return std::max(0, std::min(coordinate.number_or(-1) >= 0 ? coordinate.integer() : running, last));
}

// The columns that drawing an entry can touch.
CellRect extent_of(Value bar, const Entry& entry) {
  const auto [row, column] = entry.place;
  const int width = is_separator(entry.item) ? length(bar[kSeparator].text()) : 0;
  const int margin = bar[kDelimiters].text().empty() ? 0 : 1;
  const int right = std::max(column, margin) + std::max(length(entry.text), width - 1);
  return {row, std::max(column - margin, 0), row, std::min(right, vgmaxcol())};
}

// An item without a place of its own follows the one before, after one blank column.
void lay_out(Value bar) {
  begin_layout(bar);
  CellPos next{bar[kRow].integer(), bar[kLeft].integer()};
  CellRect region{INT32_MAX, INT32_MAX, 0, 0};
  for (const Value item : bar[kItems].elements()) {
    const TemporaryScope temporaries;
    const Caption caption(item);
    const CellPos place{own_or(send(item, "row"), next.row, vgmaxrow()),
                        own_or(send(item, "column"), next.col, vgmaxcol() - 1)};
    const Entry entry{place, caption.text, caption.initial, item};
    append_entry(bar, entry);
    const CellRect extent = extent_of(bar, entry);
    region = {std::min(region.top, extent.top), std::min(region.left, extent.left),
              std::max(region.bottom, extent.bottom), std::max(region.right, extent.right)};
    next = place + CellPos{0, length(caption.text) + 1};
  }
  finish_layout(bar, region);
  save_region(bar);
}

void BarView::show() const {
  const ScreenUpdate update;
  if (needs_layout(menu_)) lay_out(menu_);
  draw_entries();
}

// display([lActivate], [lHighlight]): the position of the chosen item, 0 without a choice, -1 when it only drew.
Value display(Method& m) {
  const bool highlighted = m.args.logical_or(2, false);
  if (!ensure_current(m.self)) return kNotRun;
  const BarView view(m.self, highlighted ? kCurrentHotKey : kHotKey);
  view.show();
  if (m.args.logical_or(1, false)) return view.run();
  if (highlighted) view.highlight(current_position(m.self));
  view.place_submenu(current_position(m.self));
  return kNotRun;
}

// clear(): takes the bar and its pull-downs off the screen, and forgets the items.
void clear(Method& m) {
  for (int position = 1; position <= entry_count(m.self); ++position) {
    const Value pull_down = get(entry_at(m.self, position)->item, "data");
    if (!pull_down.is_object()) continue;
    send(pull_down, "close");
    send(pull_down, "axit");
  }
  begin_layout(m.self);
  m.self[kCurrent] = 0;
  free_items(m.self);
  m.self[kAssigned] = make_array();
  mark_changed(m);
}

void init(Method& m) {
  m.inherited();
  m.self[kRegion] = make_array();
  m.self[kEntries] = make_array();
  put(m.self, "colorspec", "");
}

Value axit(Method& m) {
  send(m.self, "clear");
  return {};
}

}  // namespace

DV_CLASS(_tTopBar, _ttopbarnew) {
  c.parent("_TopBar")
      .public_name("topbar")
      .method("init", init, 5)
      .method("axit", axit)
      .method("clear", clear)
      .method("display", display, 2);
}

}  // namespace dv::menu
