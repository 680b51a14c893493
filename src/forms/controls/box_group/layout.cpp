// Where a box group stands: the frame that its first display works out around its items, and its edges. Edges and
// positions are kept in pixels, and the items are measured in pixels too; in terminal mode a pixel is a cell.
#include <algorithm>

#include "core/settings.h"
#include "core/status.h"
#include "forms/controls/box_group/box_group.h"
#include "io/console/positions.h"

namespace dv::box_group {
namespace {

// Global settings of the GUI layout, with their defaults.
enum LayoutSetting : int {
  kCaptionOffsetApplies = 57,  // .T.
  kCaptionOffset = 63,         // 10
  kMarginsApply = 64,          // .T.
  kColumnMargin = 69,          // 0
  kRowMargin = 70,             // 0
};
constexpr int kTerminalMargin = 2;      // the frame stands so far above and left of the items
constexpr int kTerminalCaptionGap = 4;  // a caption begins so many columns right of its button

double setting(int id, double fallback) { return call("_globsetti", id, fallback).number_or(fallback); }
bool setting_on(int id, bool fallback) { return call("_globsetti", id, fallback).logical_or(fallback); }
double margin(int id) { return setting_on(kMarginsApply, true) ? setting(id, 0) : 0; }

// Within its scope a global setting reads .F.: the items place their captions without the GUI offset.
class SettingOff : Pinned {
 public:
  explicit SettingOff(int id) : id_(id) {
    if (!is_declared("_aglobsetting") || variable("_aglobsetting").size() < id) return;
    saved_ = variable("_aglobsetting")[id];
    variable("_aglobsetting")[id] = false;
    switched_ = true;
  }
  ~SettingOff() {
    if (switched_ && is_declared("_aglobsetting") && variable("_aglobsetting").size() >= id_) {
      without_break([this] { variable("_aglobsetting")[id_] = saved_; });
    }
  }

 private:
  const int id_;
  Held saved_;
  bool switched_ = false;
};

double measure(Value item, Name member) { return send(item, member, Value(), true).number_or(0); }
void place(Value item, Name member, double pixels) { send(item, member, pixels, true); }
bool unset(Value item, int entry_number) { return send(item, "internal", entry_number).is_nil(); }
constexpr int kItemCapRow = 11, kItemCapCol = 12, kItemGrouped = 35, kItemShowsMessage = 44;

struct Extent {
  double least_row = 0, least_col = 0, most_row = 0, most_col = 0, longest_caption = 0, most_caption_col = 0;
  bool relative = false;
};

double caption_length(Value item, bool gui) {
  const Value caption = get(item, "caption");
  if (gui) return call("strlen2pix", caption.text_or("")).number_or(0);
  return static_cast<double>(caption.text_or("").size());
}

// Takes the items in and measures them. False, after error 313, when they mix relative and absolute positions.
bool first_pass(Value self, Extent& extent, bool gui) {
  const SettingOff no_offset(kCaptionOffsetApplies);
  const bool own_message = !at(self, kMessage).is_empty();
  for (int n = 1; n <= item_count(self); ++n) {
    const Value item = items(self)[n];
    send(item, "internal", kItemGrouped, true);
    if (own_message) send(item, "internal", kItemShowsMessage, false);
    const bool relative = get(item, "coordnegat").is_true();
    if (n == 1) extent.relative = relative;
    if (relative != extent.relative) {
      vgs_rte(Err::argument_value, class_text(self) +
                                       ":Display() cannot mix;negative and positive item's coordinates;check item#" +
                                       std::to_string(n));
      at(self, kStatus) = false;
    }
    put(item, "coordnegat", false);
    if (get(item, "row").is_nil()) put(item, "row", 0);
    if (get(item, "col").is_nil()) put(item, "col", 0);
    const double row = measure(item, "row"), col = measure(item, "col");
    extent.least_row = n == 1 ? row : std::min(extent.least_row, row);
    extent.least_col = n == 1 ? col : std::min(extent.least_col, col);
    extent.most_row = std::max(extent.most_row, row);
    extent.most_col = std::max(extent.most_col, col);
    extent.longest_caption = std::max(extent.longest_caption, caption_length(item, gui));
    if (const Value capcol = send(item, "capcol", Value(), true); !capcol.is_nil()) {
      extent.most_caption_col = std::max(extent.most_caption_col, capcol.number_or(0));
    }
  }
  return at(self, kStatus).is_true();
}

void near_edges(Value self, const Extent& extent, bool gui) {
  if (at(self, kLeft).is_nil()) {
    const double left = extent.relative ? 0
                        : gui           ? extent.least_col + margin(kColumnMargin)
                                        : extent.least_col - kTerminalMargin;
    at(self, kLeft) = std::max(0.0, left);
  }
  if (at(self, kTop).is_nil()) {
    const double top = extent.relative ? 0
                       : gui           ? extent.least_row + margin(kRowMargin)
                                       : extent.least_row - kTerminalMargin;
    at(self, kTop) = std::max(0.0, top);
  }
}

double default_caption_col(Value item, bool gui, bool with_offset) {
  if (!gui) return measure(item, "col") + kTerminalCaptionGap;
  const double offset = with_offset && setting_on(kCaptionOffsetApplies, true) ? setting(kCaptionOffset, 10) : 0;
  return measure(item, "col") + measure(item, "width") + call("col2pixel", 1).number_or(0) + offset;
}

// Relative items move into the frame, captions and all.
void place_relative(Value self, Extent& extent, bool gui) {
  const double top = at(self, kTop).number(), left = at(self, kLeft).number();
  extent.most_row = extent.most_col = 0;
  for (const Value item : snapshot(items(self)).elements()) {
    place(item, "row", top + measure(item, "row"));
    place(item, "col", left + measure(item, "col"));
    if (unset(item, kItemCapRow)) {
      place(item, "caprow", measure(item, "row"));
    } else {
      place(item, "caprow", top + measure(item, "caprow"));
    }
    const double capcol =
        unset(item, kItemCapCol) ? default_caption_col(item, gui, false) : left + measure(item, "capcol");
    place(item, "capcol", capcol);
    extent.most_caption_col = std::max(extent.most_caption_col, capcol);
    extent.most_col = std::max(extent.most_col, measure(item, "col"));
    extent.most_row = std::max(extent.most_row, measure(item, "row"));
  }
}

void place_absolute(Value self, bool gui) {
  for (const Value item : snapshot(items(self)).elements()) {
    if (unset(item, kItemCapRow)) place(item, "caprow", measure(item, "row"));
    if (unset(item, kItemCapCol)) place(item, "capcol", default_caption_col(item, gui, true));
  }
}

void far_edges(Value self, const Extent& extent, bool gui) {
  if (at(self, kBottom).is_nil()) {
    at(self, kBottom) =
        gui ? extent.most_row + call("row2pixel", 1).number_or(0) + margin(kRowMargin) : extent.most_row + 1;
  }
  if (!at(self, kRight).is_nil()) return;
  if (extent.longest_caption == 0) {
    at(self, kRight) = gui ? extent.most_col + measure(items(self)[1], "width") + margin(kColumnMargin)
                           : extent.most_col + kTerminalCaptionGap;
    return;
  }
  const double rightmost = std::max(extent.most_caption_col, extent.most_col);
  at(self, kRight) = rightmost + extent.longest_caption + (gui ? margin(kColumnMargin) : 1);
}

// display([lRedo]): works the layout out on the first call, and again with .T.
Value display(Method& m) {
  const Value self = m.self;
  const bool gui = gui_mode(), redo = m.args[1].is_logical() && m.args[1].logical();
  const ScopedValue pixels(flags.pixel, gui || flags.pixel);
  at(self, kStatus) = true;
  if (!redo && at(self, kDisplayed).is_true()) return {};
  if (item_count(self) == 0) {
    vgs_rte(Err::developer_warning, class_text(self) + ":Display() no items available");
    at(self, kStatus) = false;
    return self;
  }
  Extent extent;
  if (!first_pass(self, extent, gui)) return self;
  near_edges(self, extent, gui);
  extent.relative ? place_relative(self, extent, gui) : place_absolute(self, gui);
  far_edges(self, extent, gui);
  if (!redo) at(self, kDisplayed) = true;
  return {};
}

// The edges: top(nNew, unit) and so on. They are fixed once the group is displayed.
struct EdgeMember {
  Entry edge;
  const Dimension& dimension;
  const char* text;
};
constexpr EdgeMember kTopEdge{kTop, kVertical, ":Top()"}, kLeftEdge{kLeft, kHorizontal, ":Left()"},
    kBottomEdge{kBottom, kVertical, ":Bottom()"}, kRightEdge{kRight, kHorizontal, ":Right()"};

Value edge(Method& m, const EdgeMember& member) {
  const Value self = m.self, given = m.args[1], unit = m.args[2];
  if (given.is_numeric() && given.number() > 0) {
    if (at(self, kDisplayed).is_true()) {
      vgs_rte(Err::developer_warning, class_text(self) + member.text + " cannot change coord after :Display()");
    } else {
      at(self, member.edge) = position_in_pixels(member.dimension, given, 0, unit);
    }
  }
  if (at(self, member.edge).is_nil()) return 0;
  return position_in_unit(member.dimension, at(self, member.edge), unit);
}

// height(nNew, unit) and width(): the far edge follows a set near one; else the near one a set far one.
Value extent_of(Method& m, Name near, Name far, Entry near_edge, Entry far_edge) {
  const Value self = m.self, given = m.args[1], unit = m.args[2];
  if (given.is_numeric() && given.number() > 0) {
    if (at(self, near_edge).is_nil() && !at(self, far_edge).is_nil()) {
      send(self, near, send(self, far, Value(), unit).number() - given.number(), unit);
    } else if (!at(self, near_edge).is_nil()) {
      send(self, far, send(self, near, Value(), unit).number() + given.number(), unit);
    }
  }
  if (at(self, near_edge).is_nil() || at(self, far_edge).is_nil()) return 0;
  return send(self, far, Value(), unit).number() - send(self, near, Value(), unit).number();
}

Value caption_place(Method& m, Entry place_entry, const Dimension& dimension) {
  const Value given = m.args[1], unit = m.args[2];
  if (given.is_numeric() && given.number() > 0) {
    at(m.self, place_entry) = position_in_pixels(dimension, given, 0, unit);
  }
  return position_in_unit(dimension, at(m.self, place_entry), unit);
}

template <class Function>
void add_measure(Class& c, const char* name, Function method) {
  const Name message{std::string_view(name)};
  c.method(name, method, 2)
      .access(name, [message](Method& m) { return send(m.self, message, Value(), Value()); })
      .assign(name, [message](Method& m) { return send(m.self, message, m.args[1], Value()); });
}

}  // namespace

void add_layout(Class& c) {
  c.method("display", display, 1);
  add_measure(c, "top", [](Method& m) { return edge(m, kTopEdge); });
  add_measure(c, "left", [](Method& m) { return edge(m, kLeftEdge); });
  add_measure(c, "bottom", [](Method& m) { return edge(m, kBottomEdge); });
  add_measure(c, "right", [](Method& m) { return edge(m, kRightEdge); });
  add_measure(c, "height", [](Method& m) { return extent_of(m, "top", "bottom", kTop, kBottom); });
  add_measure(c, "width", [](Method& m) { return extent_of(m, "left", "right", kLeft, kRight); });
  add_measure(c, "caprow", [](Method& m) { return caption_place(m, kCapRow, kVertical); });
  add_measure(c, "capcol", [](Method& m) { return caption_place(m, kCapCol, kHorizontal); });
}

}  // namespace dv::box_group
