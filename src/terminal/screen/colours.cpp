#include "terminal/screen/colours.h"

#include <vector>

#include "core/eval/macro.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "terminal/screen/screen.h"

namespace dv {
namespace {

constexpr std::string_view kStartColours = "W/N, N/W,,, N/W";
constexpr std::string_view kDefaultColours = "W/N,I,N,N,I";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

ColourSetting items;
std::array<Cell, 10> attribute_stack;
std::size_t attribute_depth = 0;

std::string normalised(std::string_view colours) {
  std::string text(colours);
  if (text.find('&') != text.npos) text = rt_expand(text, UnknownMacro::keep).value_or(text);
  std::erase_if(text, [](char c) { return kWhiteSpace.find(c) != kWhiteSpace.npos; });
  if (text.empty()) return std::string(kDefaultColours);
  const bool quoted = text[0] == '"' || text[0] == '\'' || text[0] == '[';
  return quoted ? text.substr(1, std::max<std::size_t>(text.size(), 2) - 2) : text;
}

std::vector<std::string_view> item_texts(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= text.size(); start += parts.back().size() + 1) {
    parts.push_back(text.substr(start, text.find(',', start) - start));
  }
  const bool lacks_unselected = parts.size() < kColourItems;
  parts.resize(kColourItems);
  if (lacks_unselected) parts[kUnselectedItem] = parts[kEnhancedItem];
  return parts;
}

std::string canonical_colours() {
  std::string text;
  for (const ColourItem& item : items) text += (text.empty() ? "" : ",") + DvTui_color_string(item);
  return text;
}

}  // namespace

void DvTui_BoxInit() {
  items = {};
  DvTui_color_to(kStartColours);
}

void DvTui_color_to(std::string_view colours) {
  if (screen.stdscr == nullptr) return;
  const std::string text = normalised(colours);
  ColourSetting setting = items;
  ColourItem* item = setting.data();
  for (std::string_view part : item_texts(text)) DvTui_analyse(part, *item++, screen.in_colour);
  restore_colours(setting);
}

void select_colour(ColourRole role) { screen.cur_attribs = items[role].cell_bits(screen.in_colour); }

ColourSetting colour_setting() { return items; }

void restore_colours(const ColourSetting& setting) {
  items = setting;
  select_colour(kStandardItem);
}

void DvTui_push_vidattr() {
  attribute_stack[attribute_depth] = screen.cur_attribs;
  if (attribute_depth + 1 < attribute_stack.size()) ++attribute_depth;
}

void DvTui_pop_vidattr() {
  if (screen.stdscr == nullptr) return;
  if (attribute_depth > 0) --attribute_depth;
  screen.cur_attribs = attribute_stack[attribute_depth];
}

ScopedColour::ScopedColour(std::string_view colours) {
  if (vgs_isblank(colours)) return;
  before_ = items;
  DvTui_color_to(colours);
}

ScopedColour::~ScopedColour() {
  if (before_) restore_colours(*before_);
}

// _T_SETCOLO([cColours]): the canonical colour string before the call.
DV_BUILTIN(_t_setcolo) {
  const std::string before = canonical_colours();
  if (args.is_text(0)) DvTui_color_to(args.text(0));
  return before;
}

// _T_COLORSE([nItem]): writes in that item's colour from now on.
DV_BUILTIN(_t_colorse) {
  require_screen("ColorSelect()");
  const int role = args.integer_or(0, kStandardItem);
  if (role >= 0 && role < kColourItems) select_colour(static_cast<ColourRole>(role));
  return {};
}

// _T_STANDAR(): writes in the standard colour from now on.
DV_BUILTIN(_t_standar) {
  if (screen.stdscr != nullptr) {
    select_colour(kStandardItem);
  } else {
    vgs_rte(Err::developer_warning, "Standard(): screen capability required");
  }
  return {};
}

}  // namespace dv
