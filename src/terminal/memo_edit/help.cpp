// The memo editor's key help, which F1 shows while the editor runs.
#include "core/runtime.h"
#include "terminal/screen/screen.h"

namespace dv::memo {
namespace {

constexpr std::string_view kHeader = "Function keys for this embedded editor; ;";
constexpr std::string_view kExitAndPrint =
    "<<!Exit/Abort;<<!  ESC                   Abort editing withou save;<<!  Ctrl-W                Save and exit;"
    "<<!  Ctrl-End              Save and exit, same as Ctrl-W;<<!Print;"
    "<<!  Ctrl-P                Print curr. content to def. printer;";
constexpr std::string_view kMovement =
    "<<!Movement;<<!  Cursor down,up        next/previous line;<<!  Cursor left,right     previous/next character;"
    "<<!  Ctrl-Curs left,right  previous/next word;<<!  Home,End              first/last character in current line;"
    "<<!  Ctrl-Home             begin of current page;<<!  Ctrl-L                end of current page;"
    "<<!  PgUp,PgDn             previous/next window page;<<!  Ctrl-PgUp,-PgDn       begin/end of text;";
constexpr std::string_view kEditing =
    "<<!Editing;<<!  Enter, Return         new line/paragraph;<<!  Insert                toggle insert/overwrite mode;"
    "<<!  Delete                delete character under cursor;<<!  Backspace             delete character left of "
    "cursor;"
    "<<!  Ctrl-Y                delete current line;<<!  Ctrl-T                delete word right";

// A screen too small for the whole help shows it in parts, each under the header.
constexpr int kRowsForTwoSections = 21, kRowsForAllSections = 28;

void show(const std::string& text) { call("infobox", text, "MemoEdit Help"); }

void add_section(std::string& text, std::string_view section, bool box_full) {
  if (box_full) {
    show(text);
    text = kHeader;
  }
  text += section;
}

}  // namespace

// TERMMEMOED(x, x, x, x)
DV_PROCEDURE(termmemoed) {
  const int max_row = vgmaxrow();
  std::string text(kHeader);
  text += kExitAndPrint;
  add_section(text, kMovement, max_row < kRowsForTwoSections);
  add_section(text, kEditing, max_row < kRowsForAllSections);
  show(text);
  return {};
}

}  // namespace dv::memo
