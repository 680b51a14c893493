// ACHOICE() in the terminal and the GUI: by default a list box of the mode run by ACHOICEHANDLER, inside an optional
// frame with a title and a footer; with global setting 29 off the classic choice ACHOICE4.
#include "forms/controls/list_box/achoice.h"

#include <algorithm>

#include "builtins/text/replace.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/util/scope.h"

namespace dv {
namespace {

constexpr size_t kFrameLength = 8;
constexpr const char* kSingleFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
constexpr int kTallest = 16;  // rows of a list whose bottom is not given
constexpr int kClassicArguments = 9;

namespace arg {
enum : int { top, left, bottom, right, items, selectable, function, initial, relative, title = 11, footer, frame };
}

// The pairs of SETCOLOR(): standard, enhanced, border, background, unselected.
enum Pair : int { kStandard = 1, kEnhanced, kBorder, kBackground, kUnselected };

struct ColourPair {
  std::string foreground, background;
  std::string text() const { return foreground + "/" + background; }
  bool operator==(const ColourPair&) const = default;
};

Value items_of(Value given) { return given.is_text() ? call("__splittxt", given) : given; }

// The list ends at the first element that is no text or an empty one, so that an item's number is its element's.
Value listed_items(Value all) {
  int count = 0;
  while (count < all.size() && Value(all[count + 1]).is_text() && !Value(all[count + 1]).is_empty()) ++count;
  if (count == all.size()) return all;
  const Value listed = make_array(count);
  for (int i = 1; i <= count; ++i) listed[i] = all[i];
  return listed;
}

// What cannot be chosen shows in its own colour, even where the setting gives it none.
std::string colour_spec() {
  std::vector<ColourPair> pairs;
  for (const Value pair : call("color2arr", call("setcolor")).elements())
    pairs.push_back({pair[1].string(), pair[2].string()});
  pairs.resize(kUnselected);
  const auto is_blank = [](const ColourPair& pair) { return pair.foreground == pair.background; };
  if (is_blank(pairs[kBackground - 1])) pairs[kBackground - 1] = pairs[kStandard - 1];
  if (is_blank(pairs[kUnselected - 1])) pairs[kUnselected - 1] = pairs[kEnhanced - 1];
  if (pairs[kBackground - 1] == pairs[kStandard - 1]) {
    std::string& foreground = pairs[kBackground - 1].foreground;
    if (std::erase(foreground, '+') == 0) foreground += '+';
  }
  std::string spec;
  for (const Pair pair :
       {kStandard, kStandard, kStandard, kEnhanced, kStandard, kStandard, kBackground, kStandard, kUnselected}) {
    spec += (spec.empty() ? "" : ",") + pairs[pair - 1].text();
  }
  return spec;
}

// Less the hot-key marker.
int display_length(Value item) {
  const std::string text = replaced(replaced(item.text_or(""), "\\&", "&"), "\\<", "&");
  bool marks = false;
  for (size_t marker = text.find('&'); marker != text.npos && !marks; marker = text.find('&', marker + 1))
    marks = marker + 1 < text.size() && text[marker + 1] != ' ';
  return static_cast<int>(text.size()) - (marks ? 1 : 0);
}

bool is_refused(Value selectable, int item) {
  if (selectable.is_logical()) return !selectable.logical();
  return item <= selectable.size() && Value(selectable[item]).is_logical() && !selectable[item].logical();
}

// Nothing can be chosen: the list is only shown.
bool only_shows(Value selectable, int count) {
  if (selectable.is_logical()) return !selectable.logical();
  if (selectable.size() == 0) return false;
  for (int i = 1; i <= std::min(count, selectable.size()); ++i) {
    if (!Value(selectable[i]).is_logical() || selectable[i].logical()) return false;
  }
  return true;
}

struct Window {
  int top, left, bottom, right;
};

Window window_of(Args args, Value items, bool framed) {
  const int last_row = call("maxrow").integer_or(0), last_col = call("maxcol").integer_or(0);
  const auto near_edge = [&](int position) {
    const int given = args[position].number_or(-1) >= 0 ? args.integer(position) : 0;
    return framed && given == 0 ? 1 : given;
  };
  Window w{near_edge(arg::top), near_edge(arg::left), 0, 0};
  w.bottom =
      args[arg::bottom].number_or(0) > 0 ? args.integer(arg::bottom) : w.top + std::min(kTallest - 1, items.size() - 1);
  w.bottom = std::clamp(w.bottom, w.top, std::max(w.top, last_row));
  if (framed && w.bottom == last_row) --w.bottom;
  // A title and a footer count with every character; only an item's "&" marks a hot key.
  int width = static_cast<int>(std::max(args[arg::title].text_or("").size(), args[arg::footer].text_or("").size()));
  for (const Value item : items.elements()) width = std::max(width, display_length(item));
  w.right = args[arg::right].number_or(0) > 0 ? args.integer(arg::right) : w.left + width - 1;
  w.right = std::clamp(w.right, w.left, std::max(w.left, last_col));
  if (framed && w.right == last_col) --w.right;
  return w;
}

std::string frame_of(Args args) {
  if (const std::string_view frame = args[arg::frame].text_or(""); frame.size() >= kFrameLength)
    return std::string(frame);
  return args[arg::title].is_text() || args[arg::footer].is_text() ? kSingleFrame : "";
}

void write_centred(int row, const Window& w, Value text, const std::string& colour) {
  if (!text.is_text()) return;
  const int width = w.right - w.left + 1;
  const std::string shown(text.text().substr(0, std::max(width, 0)));
  call("devpos", row, w.left + (width - static_cast<int>(shown.size())) / 2);
  call("devout", shown, colour);
}

void draw_frame(Args args, const Window& w, const std::string& frame) {
  const Value pairs = call("color2arr", call("setcolor"));
  const std::string border = Value(pairs[kBorder][1]).string() + "/" + Value(pairs[kBorder][2]).string();
  call("dispbox", w.top - 1, w.left - 1, w.bottom + 1, w.right + 1, frame, border);
  write_centred(w.top - 1, w, args[arg::title], border);
  write_centred(w.bottom + 1, w, args[arg::footer], border);
}

Value run_handler(Block& b) {
  return call("achoicehan", b.param(0), b.param(1), b.param(2), b.param(3), b.captured(0));
}

Value list_box_choice(Args args, Value items, std::string_view class_function) {
  const Value cursor = snapshot(call("setcursor", 0));
  const Value console = snapshot(call("set", static_cast<int>(Set::console), true));
  const Value printer = snapshot(call("set", static_cast<int>(Set::print), false));
  const ScopeExit back([&] {
    without_break([&] {
      call("set", static_cast<int>(Set::print), printer);
      call("set", static_cast<int>(Set::console), console);
      call("setcursor", cursor);
    });
  });
  const Value selectable = args[arg::selectable];
  const std::string frame = frame_of(args);
  const Window w = window_of(args, items, !frame.empty());
  call("setpos", 0, call("maxcol"));
  const Value box = call(class_function, w.top, w.left, w.bottom, w.right);
  for (int i = 1; i <= items.size(); ++i) {
    send(box, "additem", items[i]);
    if (is_refused(selectable, i)) send(box, "itemselectable", i, false);
  }
  const Value function =
      args[arg::function].is_text() && !args[arg::function].is_empty() ? args[arg::function] : Value();
  put(box, "inputblock", make_block({.parameters = 4}, run_handler, function));
  put(box, "coldbox", "");
  put(box, "hotbox", "");
  put(box, "colorspec", colour_spec());
  if (const int initial = args.integer_or(arg::initial, 0);
      initial >= 1 && initial <= get(box, "itemcount").integer_or(0))
    send(box, "select", initial);
  if (const int row = args.integer_or(arg::relative, -1); row >= 0 && row < get(box, "itemsvisib").integer_or(0))
    put(box, "topitem", std::max(1, get(box, "curritemno").integer_or(0) - row));
  if (!frame.empty()) draw_frame(args, w, frame);
  if (only_shows(selectable, items.size())) {
    send(box, "display");
    return 0;
  }
  return send(box, "show");
}

}  // namespace

Value achoice_with(Args args, std::string_view class_function) {
  constexpr const char* kNoItems = "Achoice(...p5...) empty, no items";
  const Value given = args[arg::items];
  if (!given.is_array() && !given.is_text()) {
    vgs_rte(Err::argument_type, "Achoice(...p5...) type 'A' or 'C' required");
    return 0;
  }
  const Value items = items_of(given);
  if (items.size() < 1) {
    vgs_rte(Err::argument_type, kNoItems);
    return 0;
  }
  if (!vgsGlobSettingL(gset::achoice_as_list_box, true)) {
    const Value passed = call("array", kClassicArguments);
    for (int i = 1; i <= kClassicArguments; ++i) passed[i] = i == arg::items + 1 ? items : args[i - 1];
    return call_with("achoice4", Args(std::min(args.count(), kClassicArguments), passed->head()->ARR_BUFF));
  }
  const Value listed = listed_items(items);
  if (listed.size() < 1) {
    vgs_rte(Err::argument_type, kNoItems);
    return 0;
  }
  return list_box_choice(args, listed, class_function);
}

}  // namespace dv
