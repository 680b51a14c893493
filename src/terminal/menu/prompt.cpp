// The class `_tPrompt`: the light-bar menu of @..PROMPT and MENU TO. It has no box; each item knows its own place.
#include "terminal/menu/prompt.h"

#include <cstdlib>

#include "builtins/number/rounding.h"
#include "builtins/text/replace.h"
#include "core/global_settings.h"
#include "core/settings.h"
#include "core/text/text.h"
#include "forms/menu/item.h"
#include "forms/menu/menu.h"
#include "io/console/colour/color_string.h"
#include "io/console/positions.h"
#include "io/console/status_message.h"
#include "terminal/menu/drawing.h"
#include "terminal/screen/screen.h"

namespace dv::menu {
namespace {

// The arguments of `additem` that mean something on a terminal.
enum PromptArgument {
  kText = 1,
  kPromptRow = 2,
  kPromptColumn = 3,
  kMessage = 4,
  kPromptWidth = 6,
  kStyle = 10,
  kColour = 11,
  kAction = 13,
  kCentred = 15,
};

constexpr int kHandleElements = 5;  // of what _MESSAGE() answers
constexpr int kWidestPrompt = UINT16_MAX;

// 1 when the text has a marker, which takes no column.
int marker_length(std::string_view text) {
  for (size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] == kHotKeyMarker && text[at + 1] != ' ') return 1;
  }
  return 0;
}

std::string prompt_caption(Args args) {
  std::string text = replaced(replaced(args.text(kText), "\\&", "&"), "\\<", "&");
  if (const int width = std::min(args.integer_or(kPromptWidth, 0), kWidestPrompt); width > 0) {
    const int room = width + marker_length(text);
    if (args.logical_or(kCentred, false)) {
      vgs_alltrim(text);
      text.insert(0, std::max(0, (room - length(text)) / 2), ' ');
    }
    text = fitted(text, room);
  }
  return text.empty() ? " " : text;
}

Value prompt_style(Value style) {
  if (style.is_numeric()) return array_of(style, style);
  for (const Value element : style.elements()) {
    if (!element.is_numeric()) return {};
  }
  return style.size() > 1 ? style : Value();
}

Value prompt_colour(Value colour) {
  if (colour.is_array()) return color_string_of(colour);
  return colour.is_text() && !colour.is_empty() ? colour : Value();
}

// additem(cText, nRow, nCol, [message], ...): adds a prompt, draws it and leaves the cursor behind it.
Value additem(Method& m) {
  const Args args = m.args;
  put(m.self, "border", "");
  if (!args.is_text(kText)) return false;
  const std::string caption = prompt_caption(args);
  const Value item = call("_tmenuitemnew", caption, item_count(m.self) + 1);
  send(item, "column", args[kPromptColumn]);
  send(item, "row", args[kPromptRow]);
  put(item, "message", args[kMessage]);
  put(item, "aprstyle", prompt_style(args[kStyle]));
  put(item, "aprcolor", prompt_colour(args[kColour]));
  if (args[kAction].is_block()) put(item, "data", args[kAction]);

  m.super("additem", item);
  send(m.self, "display", item_count(m.self));
  const double end = args.number_or(kPromptColumn, 0) + length(caption) - marker_length(caption);
  call("setpos", args.number_or(kPromptRow, 0), end);
  return true;
}

bool has_message_line() { return settings.message_row > 0 || enabled_status_bar().is_object(); }

struct Look {
  bool highlighted;  // the hot key is not set off
  bool intense;
};

void draw_prompt(Value prompt, Value item, Look look) {
  const Value own_colours = get(item, "aprcolor");
  const std::string colours = own_colours.is_text() ? own_colours.string() : colours_of(prompt);
  const Caption caption(item);
  const CellPos place = place_of(item);
  write_at(place, caption.text, call("colorpair", colours, look.intense ? 1 : 0).string());
  if (look.highlighted || caption.hot_key < 0) return;
  const ColourItem hot_keys = own_colours.is_text() || look.intense ? kCurrentHotKey : kHotKey;
  write_hot_key(place, caption.text, caption.hot_key, send(prompt, "shortcolor", colours, hot_keys).string());
}

// Shows a highlighted item's message and answers its handle; removes the message of an item that is drawn plainly.
Value update_message(Value item, Value handle, bool highlighted) {
  if (!highlighted) {
    if (handle.size() == kHandleElements) call("_message", handle);
    return {};
  }
  const Value message = get(item, "message");
  return (message.is_text() || message.is_block()) && has_message_line() ? call("_message", message) : Value();
}

// display([nItem], [aMessageHandle], [lHighlight]): all items, or one; a negative number highlights it.
Value display(Method& m) {
  const double given = m.args.number_or(1, 0);
  const int count = item_count(m.self);
  if (std::max(std::abs(given), 1.0) > count) {
    vgs_rte(Err::developer_warning, "Prompt:Display(): no selectable items");
    return false;
  }
  const int only = static_cast<int>(std::abs(given));
  const Look look{m.args.logical_or(3, given < 0), given < 0 && flags.intensity};
  const ScreenUpdate update;
  const KeptCursorShape cursor;
  if (flags.intensity) call("setcursor", 0);
  if (only > 0) {
    const Value item = item_at(m.self, only);
    const Value handle = update_message(item, m.args[2], look.highlighted);
    draw_prompt(m.self, item, look);
    return handle;
  }
  for (const Value item : m.self[kItems].elements()) {
    const TemporaryScope temporaries;
    draw_prompt(m.self, item, look);
  }
  return {};
}

void init(Method& m) {
  m.inherited();
  m.self[kStartAssigned] = false;
  m.self[kAllowsNested] = false;
  m.self[kSpaceChooses] = vgsGlobSettingL(gset::prompt_select_by_space, true);
}

// The prompts stay on the screen.
Value clear(Method& m) {
  m.self[kCurrent] = 0;
  m.self[kStartAssigned] = false;
  m.self[kEntries] = make_array();
  m.self[kItems] = make_array();
  return {};
}

Value assign_curritem(Method& m) {
  if (has_position(m.self, m.args[1])) {
    send(m.self, "select", m.args[1]);
    m.self[kStartAssigned] = true;
  }
  return m.args[1];
}

}  // namespace

CellPos place_of(Value item) {
  const auto held = [](Value at) { return held_cell(cc_round(at.number_or(0), 0), 0); };
  return {held(send(item, "row")), held(send(item, "column"))};
}

DV_CLASS(_tPrompt, _tpromptnew) {
  c.parent("_tPopUp")
      .public_name("prompt")
      .exported(kVariableBlock)
      .exported(kAllowsNested, Type::logical)
      .exported(kSpaceChooses, Type::logical)
      .variable(kStartAssigned, Type::logical)
      .assign("curritem", assign_curritem)
      .access("promptitem", [](Method& m) { return item_count(m.self); })
      .method("init", init, 5)
      .method("axit", clear)
      .method("clear", clear)
      .method("classname", answers("PROMPT"))
      .method("additem", additem, kCentred)
      .method("display", display, 3)
      .method("menuto", menuto, 1);
}

}  // namespace dv::menu
