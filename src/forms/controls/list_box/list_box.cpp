// `_ListBox`: the state array, the construction, and the members that only manage the object.
#include "forms/controls/list_box/list_box.h"

#include "core/global_setting_ids.h"
#include "core/status.h"
#include "forms/controls/reader_frame.h"
#include "io/console/positions.h"

namespace dv::list_box {
namespace {

constexpr const char* kSingleFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
constexpr const char* kDoubleFrame = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
constexpr const char* kDropDownMark = "\x1F";

// The colour items standard, unselected, standard, enhanced, border, standard, background, standard.
constexpr const char* kFallbackColors = "W/N,W/N,W+/N,N/W,W/N,W/N,W+/N,W+/N";
constexpr const char* kFromDefaultColors = "W/N,N/W,W/N,N/W,W/N,W/N,W/N,W/N";  // what the default setting gives
constexpr const char* kDefaultColors = "W/N,W+/N,W+/N,N/W,W/N,W/N,W+/N,W+/N,W/N";

namespace arg {
enum : int { top = 1, left, bottom, right, drop_down, pixels };  // the row and column form
enum : int { owner = 1, id, point, dimension, style };           // the object form
}  // namespace arg

Value default_colors() {
  const Value spec = call("_color2spe", call("setcolor"), array_of(1, 5, 1, 2, 3, 1, 4, 1), kFallbackColors);
  return spec.text_or("") == kFromDefaultColors ? Value(kDefaultColors) : spec;
}

// Every init starts from a state of its own: nothing of an earlier one stays.
void set_defaults(Value box) {
  Var data = box[kClassData];
  data = make_array(kEntryCount);
  const bool gui = gui_mode();
  const auto set = [box](LBox which, Value value) { entry(box, which) = value; };
  set(LBox::items, make_array());
  for (const LBox zero : {LBox::current, LBox::top_item, LBox::top, LBox::left, LBox::caption_row, LBox::caption_col,
                          LBox::selected_count, LBox::id, LBox::selection_position, LBox::height}) {
    set(zero, 0);
  }
  set(LBox::bottom, gui ? send(std_io(), "maxrow", true) : send(std_io(), "maxrow"));
  set(LBox::right, gui ? send(std_io(), "maxcol", true) : send(std_io(), "maxcol"));
  set(LBox::caption, "");
  set(LBox::message, "");
  set(LBox::colors, default_colors());
  // A setting that is text or NIL is taken as it stands, so an unset one leaves the entry NIL.
  set(LBox::cold_box, control::frame_setting(gset::control_single_frame, kSingleFrame));
  set(LBox::hot_box, control::frame_setting(gset::control_double_frame, kDoubleFrame));
  for (const LBox off : {LBox::drop_down, LBox::has_focus, LBox::is_open, LBox::value_changed, LBox::displayed,
                         LBox::hit_top, LBox::hit_bottom, LBox::select_by_click}) {
    set(off, false);
  }
  set(LBox::selected_first, "");
  set(static_cast<LBox>(29), false);  // unused, but so it always was
  set(static_cast<LBox>(34), 0);
  set(LBox::owner, variable("oapplic"));
  set(LBox::status, true);
  set(LBox::marker, control::frame_setting(gset::drop_down_mark, kDropDownMark));
  set(LBox::list_save, make_array());
  set(LBox::caption_save, make_array());
  set(LBox::column_left, 1);
  set(LBox::text_width, 1);
  set(LBox::longest_text, 1);
  set(LBox::select_by_space, true);
  set(LBox::gui_color, "");
}

void object_form(Value box, Args a) {
  entry(box, LBox::in_pixels) = true;
  if (a[arg::owner].is_object()) entry(box, LBox::owner) = a[arg::owner];
  if (a[arg::id].number_or(0) > 0) entry(box, LBox::id) = a[arg::id];
  const Value point = a[arg::point], dimension = a[arg::dimension];
  if (controls::is_of_class(point, "point")) {
    entry(box, LBox::top) = get(point, "y");
    entry(box, LBox::left) = get(point, "x");
  } else {
    control::refuse_object("ListBox", arg::point, point, "Point");
  }
  if (controls::is_of_class(dimension, "dimension")) {
    entry(box, LBox::right) = entry(box, LBox::left).number() + get(dimension, "width").number_or(0);
    entry(box, LBox::bottom) = entry(box, LBox::top).number() + get(dimension, "height").number_or(0);
  } else {
    control::refuse_object("ListBox", arg::dimension, dimension, "Dimension");
  }
  if (a[arg::style].is_numeric()) entry(box, LBox::style) = a[arg::style];
}

// A far edge before the near one is moved onto it.
void keep_after(Value box, LBox far, LBox near) {
  if (entry(box, far).number() < entry(box, near).number()) entry(box, far) = entry(box, near);
}

// A bottom row of 0 is not taken; top, left and right take it.
void row_column_form(Value box, Args a) {
  const Value unit = a[arg::pixels];
  entry(box, LBox::in_pixels) = call("ioinpixel", unit);
  const auto take = [&](LBox which, int position, double above, const Dimension& dimension) {
    if (a[position].number_or(-1) > above) entry(box, which) = position_in_pixels(dimension, a[position], 0, unit);
  };
  take(LBox::top, arg::top, -1, kVertical);
  take(LBox::bottom, arg::bottom, 0, kVertical);
  keep_after(box, LBox::bottom, LBox::top);
  take(LBox::left, arg::left, -1, kHorizontal);
  take(LBox::right, arg::right, -1, kHorizontal);
  keep_after(box, LBox::right, LBox::left);
  if (a[arg::drop_down].is_logical()) entry(box, LBox::drop_down) = a[arg::drop_down];
  control::trace_with_stack("-> _ListBox:Init() ");
  if (kTraceObjects.on()) call("_displobj_", box);
}

bool is_owner_and_id(Args a) { return a.count() == 3 && a[arg::owner].is_object() && a[arg::id].is_numeric(); }

// init([nTop], [nLeft], [nBottom], [nRight], [lDropDown], [lInPixel]) or init(oOwner, nId, oPoint, oDimension,
// [nStyle])
void init(Method& m) {
  set_defaults(m.self);
  entry(m.self, LBox::in_pixels) = call("ioinpixel", m.args[arg::pixels]);
  if (m.args.count() == 1) return;
  if (is_owner_and_id(m.args)) {
    vgs_rte(Err::developer_warning, "ListBox{oOwner,nResourceID} unsupported, using defaults");
  } else if (control::has_object_form(m.args)) {
    object_form(m.self, m.args);
  } else {
    row_column_form(m.self, m.args);
  }
}

Value axit(Method& m) {
  control::trace_axit(m.self);
  return {};
}

Value destroy(Method& m) {
  send(m.self, "axit");
  return {};
}

Value class_name(Method& m) { return flag(m.self, LBox::drop_down) ? "COMBOBOX" : "LISTBOX"; }

Value bitmap(Method& m) {
  const Value file = entry(m.self, LBox::bitmap);
  return file.is_nil() ? Value("") : file;
}

Value assign_bitmap(Method& m) {
  set_status(m.self, true);
  const Value file = m.args[1];
  if (!file.is_text()) return {};
  if (call("file", file).is_true()) {
    entry(m.self, LBox::bitmap) = file;
  } else {
    vgs_rte(Err::developer_warning, "ListBox:Bitmap ASSIGN: file '" + file.string() + "'; not available, ignored");
  }
  return {};
}

}  // namespace

Value new_record(Value text, Value data) { return array_of(text, data, true, false, false); }

Value record_from(Value elements) {
  const Value record = new_record({});
  const int taken = std::min(kFieldCount, elements.size());
  for (int i = 1; i <= taken; ++i) {
    const Value element = elements[i];
    if (i <= static_cast<int>(Field::data) || element.is_logical()) record[i] = element;
  }
  return record;
}

void display_if_shown(Value box) {
  if (flag(box, LBox::displayed)) send(box, "display");
}

int longest_text(Value box) {
  size_t longest = 0;
  for (const Value item : items_of(box).elements()) longest = std::max(longest, item[Field::text].text_or("").size());
  return static_cast<int>(longest);
}

}  // namespace dv::list_box

namespace dv {

using namespace list_box;

DV_CLASS(_ListBox, _listboxne) {
  control::add_read_members(c);
  c.variable(kClassData)
      .method("init", init, 7)
      .method("axit", axit, 1)
      .method("destroy", destroy, 1)
      .method("classname", class_name, 1)
      .access("bitmap", bitmap)
      .assign("bitmap", assign_bitmap)
      .access("buffer", [](Method& m) { return get(m.self, "curritemno"); });
  add_items(c);
  add_filling(c);
  add_navigation(c);
  add_geometry(c);
}

}  // namespace dv
