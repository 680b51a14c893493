// `_printer`: the set-up of print jobs. Printing a file uses the printer's name, the copies and the left and top
// margin; the rest is kept for a subclass that lays out pages, which also gives the `gui...` members their work.
#include "io/base/printer.h"

#include "core/runtime.h"
#include "core/text/text.h"
#include "io/base/members.h"
#include "io/console/colour/rgb_values.h"
#include "io/console/positions.h"

namespace dv {
namespace {

constexpr Ivar kFont{"ofont"}, kTabs{"atabs"}, kPrintCommand{"cprintexen"};
constexpr Ivar kFirstPage{"ipagefirst"}, kLastPage{"ipagelast"};  // 0 leaves that end open

struct Setting {
  const char* property;
  Ivar variable;
  Type type;
  Literal initial;
  Rule accepts = only(type);
};

constexpr Setting kSettings[] = {
    {"color", Ivar{"lcolor"}, Type::logical, true},
    {"driver", Ivar{"cprintdriv"}, Type::text, {}},
    {"execblock", Ivar{"bexecblock"}, Type::nil, {}, or_nil(only(Type::block))},
    {"headerleft", Ivar{"cheadleft"}, Type::text, "Page <#>"},
    {"headermid", Ivar{"cheadmid"}, Type::text, "<date> <time>"},
    {"headerrigh", Ivar{"cheadright"}, Type::text, "<file>"},
    {"numcopies", Ivar{"inumcopies"}, Type::integer, 1, kPositive},
    {"outputfile", Ivar{"coutputfil"}, Type::text, {}},
    {"pagefrom", kFirstPage, Type::integer, {}, at_least(0)},
    {"pagesize", Ivar{"cpagesize"}, Type::text, "A4"},
    {"pageto", kLastPage, Type::integer, {}, at_least(0)},
};

constexpr Setting kReadOnlySettings[] = {
    {"driverhldp", Ivar{"idriverhld"}, Type::integer, 1}, {"driverhmar", Ivar{"idriverhma"}, Type::integer, 0},
    {"drivervldp", Ivar{"idrivervld"}, Type::integer, 1}, {"drivervmar", Ivar{"idrivervma"}, Type::integer, 0},
    {"setupabort", Ivar{"laborted"}, Type::logical, {}},
};

// The property is in pixels; the method takes a unit.
struct Margin {
  const char *property, *method;
  Ivar variable;
  const Dimension& dimension;
};
constexpr Margin kMargins[] = {{"marginleft", "marginleft", Ivar{"ipageleftm"}, kHorizontal},
                               {"marginrigh", "marginright", Ivar{"ipageright"}, kHorizontal},
                               {"margintop", "margintop", Ivar{"ipagetopma"}, kVertical},
                               {"marginbott", "marginbottom", Ivar{"ipagebotma"}, kVertical}};

// A logical that is read as one of two words, and set by a word's first letter.
struct Choice {
  const char* property;
  Ivar variable;
  std::string_view off, on;
};
constexpr Choice kChoices[] = {{"orientatio", Ivar{"llandscape"}, "Portrait", "Landscape"},
                               {"pageorder", Ivar{"llastfirst"}, "First", "Last"}};

constexpr struct {
  const char* name;
  int parameters;
  Literal answer;
} kIdleMethods[] = {
    {"axit", 0, {}},        {"setup", 0, false},       {"execprintscreen", 1, false}, {"dot2unitcol", 2, 0},
    {"dot2unitrow", 2, 0},  {"unit2dotcol", 2, 0},     {"unit2dotrow", 2, 0},         {"guistart", 4, false},
    {"guiabort", 0, false}, {"guitestpage", 0, false}, {"guisetcolor", 1, false},     {"guisetfont", 1, false},
    {"guicol", 2, 0},       {"guirow", 2, 0},          {"guicolwidth", 1, 0},         {"guirowheight", 1, 0},
    {"guimaxcol", 1, 0},    {"guimaxrow", 1, 0},       {"guisetmargin", 1, 0},        {"guidevout", 3, {}},
    {"guitextout", 3, {}},  {"guisetpos", 3, {}},      {"guidrawbox", 12, {}},        {"guidrawline", 8, {}},
    {"guinewline", 0, {}},  {"guinewpage", 0, {}},     {"guiend", 0, false},
};

void add_margin(Class& c, const Margin& margin) {
  // ([xUnit], [nNew]): the margin before.
  const auto exchange = [&margin](Method& m) {
    const int unit = vgsIoCheckUnit(m.args[1]);
    const Value before = pixels_to_unit(margin.dimension, snapshot(m.self[margin.variable]), unit);
    if (m.args.is_numeric(2)) m.self[margin.variable] = unit_to_pixels(margin.dimension, m.args[2], unit);
    return before;
  };
  c.variable(margin.variable, Type::integer)
      .property(margin.property, silent(margin.variable, only(Type::number)))
      .method(margin.method, exchange, 2);
}

void add_choice(Class& c, const Choice& choice) {
  const auto read = [&choice](Method& m) -> Value {
    return m.self[choice.variable].is_true() ? choice.on : choice.off;
  };
  const auto choose = [&choice](Method& m) {
    const std::string initial = upper_case(m.args.text_or(1, "").substr(0, 1));
    if (initial == choice.on.substr(0, 1)) m.self[choice.variable] = true;
    if (initial == choice.off.substr(0, 1)) m.self[choice.variable] = false;
  };
  c.variable(choice.variable, Type::logical)
      .access(choice.property, read)
      .assign(choice.property, answering_nil(choose));
}

// The printer never shares the caller's font object.
void set_font(Method& m) {
  if (!m.args.has(1)) m.self[kFont] = Value();
  if (!m.args[1].is_object()) return;
  if (!m.self[kFont].is_object()) m.self[kFont] = new_printer_font();
  send(m.args[1], "cloneto", m.self[kFont]);
}

void set_tabs(Method& m) {
  const Value stops = m.args[1];
  if (stops.is_empty()) m.self[kTabs] = make_array();
  if (!holds_only(stops, &Value::is_numeric)) return;
  const Value sorted = call("asort", call("aclone", stops));
  if (sorted[1].number() > 0) m.self[kTabs] = sorted;
}

Value prints_all_pages(Method& m) { return m.self[kFirstPage].number() <= 0 || m.self[kLastPage].number() <= 0; }

void print_all_pages(Method& m) {
  if (m.args.logical_or(1, false)) m.self[kFirstPage] = m.self[kLastPage] = 0;
}

Value print_command(Method& m) { return m.self[kPrintCommand].is_empty() ? Value("") : m.self[kPrintCommand]; }

void set_print_command(Method& m) {
  if (m.args.is_text(1)) m.self[kPrintCommand] = m.args[1];
}

Value guiexec(Method&) {
  call("alert", "_oPrinter:GUIexec() is applicable;for GUI mode only");
  return false;
}

}  // namespace

DV_CLASS(_printer, _printernew) {
  constexpr Ivar kCargoVariable{"cargo"}, kColumnsVariable{"columns"}, kLinesVariable{"lines"},
      kExecNameVariable{"execname"}, kGuiFontNameVariable{"guifontnam"}, kGuiFontSizeVariable{"guifontsiz"},
      kGuiFontTypeVariable{"guifonttyp"}, kPrinterStringVariable{"printerstr"};
  c.public_name("printer")
      .exported(kCargoVariable)
      .exported(kColumnsVariable, Type::integer)
      .exported(kLinesVariable, Type::integer)
      .exported(kExecNameVariable, Type::text)
      .exported(kGuiFontNameVariable, Type::text)
      .exported(kGuiFontSizeVariable, Type::number)
      .exported(kGuiFontTypeVariable, Type::text)
      .exported(kPrinterStringVariable)
      .variable(kFont)
      .variable(kTabs, Type::array)
      .variable(kPrintCommand, Type::text)
      .read_only("font", kFont)
      .assign("font", answering_nil(set_font))
      .read_only("tabstop", kTabs)
      .assign("tabstop", answering_nil(set_tabs))
      .access("pageall", prints_all_pages)
      .assign("pageall", answering_nil(print_all_pages))
      .access("printexecu", print_command)
      .assign("printexecu", answering_nil(set_print_command))
      .access("pageheight", answers(0))
      .access("pagewidth", answers(0))
      .access("guipagenum", answers(0))
      .assign("guipagenum", answers({}))
      .method("init", [](Method&) {})
      .method("guiexec", guiexec, 4)
      .method("execgui", [](Method& m) { return send(m.self, "guiexec"); })
      .method("guifixpage", [](Method&) { return make_array(); });
  for (const Setting& setting : kSettings) {
    c.variable(setting.variable, setting.type, setting.initial)
        .property(setting.property, silent(setting.variable, setting.accepts));
  }
  for (const Setting& setting : kReadOnlySettings) {
    c.variable(setting.variable, setting.type, setting.initial).read_only(setting.property, setting.variable);
  }
  for (const Margin& margin : kMargins) add_margin(c, margin);
  for (const Choice& choice : kChoices) add_choice(c, choice);
  for (const auto& [name, parameters, answer] : kIdleMethods) c.method(name, answers(answer), parameters);
  define_print_file_members(c);
}

}  // namespace dv
