// `_gPrinter`: the printer object of GUI mode. While GUI printing is on, what the program prints goes on a printer
// page: into the PDF file that `outputfile` names, or else to the system's printer once the page is done.
#include "gui/layer/flat/printer.h"

#include "core/runtime.h"
#include "gui/classes/support/native.h"
#include "gui/layer/printer/page.h"

namespace dv {
namespace {

constexpr Ivar kGuiMargin{"iguimargin"};

// The page takes the printer's font whenever the font says it changed.
QFont* changed_font() {
  const Value printer = is_declared("_oprinter") ? Value(variable("_oprinter")) : Value();
  if (!printer.is_object()) return nullptr;
  const TemporaryScope temporaries;
  const Value font = get(printer, "font");
  if (!font.is_object() || !get(font, "changed").is_true()) return nullptr;
  put(font, "changed", false);
  return toolkit_font(font);
}

// A colour of the page is a toolkit colour name; anything else leaves the page's own.
std::string colour_name(Value colour) {
  const std::string_view text = colour.text_or("");
  return text.starts_with('#') ? std::string(text) : std::string();
}

Value guistart(Method& m) {
  printer_font_changed = changed_font;
  const std::string file(get(m.self, "outputfile").text_or(""));
  return DVGUIprintData_Start(file.c_str());
}

// guitextout(cText, [cColour], [oFont]): the width printed, in screen pixels.
Value guitextout(Method& m) {
  const std::string text(m.args.text_or(1, ""));
  const std::string foreground = colour_name(m.args[2]);
  return DVGUIprintData_TextFontColor(text.c_str(), toolkit_font(m.args[3]),
                                      foreground.empty() ? nullptr : foreground.c_str(), nullptr);
}

// guidevout(nRow, nCol, cText): the text at the row and column.
Value guidevout(Method& m) {
  DVGUIprintData_Setpos(kRowsCols, m.args.number_or(1, 0), m.args.number_or(2, 0));
  const std::string text(m.args.text_or(3, ""));
  return DVGUIprintData_Text(text.c_str());
}

// guisetpos(nRow, nCol, [nUnit])
Value guisetpos(Method& m) {
  DVGUIprintData_Setpos(m.args.integer_or(3, kRowsCols), m.args.number_or(1, 0), m.args.number_or(2, 0));
  return {};
}

template <double (*Position)(int)>
Value position(Method& m) {
  return Position(m.args.integer_or(1, kRowsCols));
}

// guisetmargin([nMargin]): the margin before, in printer dots.
Value guisetmargin(Method& m) {
  const Value before = m.self[kGuiMargin].integer_or(0);
  if (m.args.is_numeric(1)) m.self[kGuiMargin] = std::max(0, Unit2Dpi(m.args.number(1), kAxisX, kRowsCols));
  return before;
}

Value guidrawline(Method& m) {
  const std::string foreground = colour_name(m.args[7]), background = colour_name(m.args[8]);
  DVGUIprintData_DrawLine(m.args.integer_or(1, kRowsCols), m.args.number_or(2, -1), m.args.number_or(3, -1),
                          m.args.number_or(4, 0), m.args.number_or(5, 0), m.args.integer_or(6, 1),
                          foreground.empty() ? nullptr : foreground.c_str(),
                          background.empty() ? nullptr : background.c_str());
  return {};
}

// A line that would not fit on the page begins the next one.
Value new_line(Method&) {
  DVGUIprintData_NewLine();
  const int line = Unit2Dpi(printerLineHeight(), kAxisY, kScreenPixels);
  if (DVGUIprintData_Row(kDots) + line > DVGUIprintData_Maxrow(kDots)) DVGUIprintData_FF();
  return {};
}

// The document ends with the program, at the latest.
Value axit(Method&) {
  DVGUIprintData_end();
  return {};
}

}  // namespace

DV_CLASS(_gPrinter, _gprinter) {
  c.parent("_printer")
      .variable(kGuiMargin, Type::integer)
      .method("init",
              [](Method& m) {
                m.super("init");
                m.self[kGuiMargin] = 0;
              })
      .method("guistart", guistart, 4)
      .method("guiend", [](Method&) -> Value { return DVGUIprintData_end(), Value(true); })
      .method("guinewline", new_line)
      .method("guinewpage", [](Method&) -> Value { return DVGUIprintData_FF(); })
      .method("guitextout", guitextout, 3)
      .method("guidevout", guidevout, 3)
      .method("guisetpos", guisetpos, 3)
      .method("guicol", position<DVGUIprintData_Col>, 2)
      .method("guirow", position<DVGUIprintData_Row>, 2)
      .method("guimaxcol", position<DVGUIprintData_Maxcol>, 1)
      .method("guimaxrow", position<DVGUIprintData_Maxrow>, 1)
      .method("guisetmargin", guisetmargin, 1)
      .method("guidrawline", guidrawline, 8)
      .access("guipagenum", [](Method&) -> Value { return DVGUIprintData_PageNumber(); })
      .method("axit", axit);
}

}  // namespace dv
