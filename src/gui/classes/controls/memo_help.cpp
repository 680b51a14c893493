// The memo editor's key help in GUI mode: one page of HTML in an information box.
#include <string>
#include <vector>

#include "core/runtime.h"

namespace dv {
namespace {

struct Row {
  const char* key;
  const char* text;
};
struct Section {
  const char* title;
  std::vector<Row> rows;
  const char* first_cell;
};

const Section kSections[] = {
    {"Exit/Abort",
     {{"ESC", "Abort editing withou save"}, {"Ctrl-W", "Save and exit"}, {"Ctrl-End", "Save and exit, same as Ctrl-W"}},
     "<td width=5%>"},
    {"Print", {{"Ctrl-P", "Print current content to default printer"}}, "<td width=5%0>"},
    {"Movement",
     {{"Cursor down,up", "next/previous line"},
      {"Cursor left,right", "previous/next character"},
      {"Ctrl-Cursor left,right", "previous/next word"},
      {"Home,End", "first/last character in current line"},
      {"Ctrl-Home", "begin of current page"},
      {"Ctrl-L", "end of current page"},
      {"PgUp,PgDn", "previous/next window page"},
      {"Ctrl-PgUp,-PgDn", "begin/end of text"}},
     "<td width=5%>"},
    {"Editing",
     {{"Enter, Return", "new line/paragraph"},
      {"Insert", "toggle insert/overwrite mode"},
      {"Delete", "delete character under cursor"},
      {"Backspace", "delete character left of cursor"},
      {"Ctrl-Y", "delete current line"},
      {"Ctrl-T", "delete word right"}},
     "<td width=5%>"},
};

std::string section_html(const Section& section) {
  std::string html = std::string("<Font color=\"#0000FF\">") + section.title + "</Font><br>";
  html += "<table cellspacing=0 cellpadding=0>";
  bool first = true;
  for (const Row& row : section.rows) {
    if (first) {
      html += std::string("<tr>") + section.first_cell + " </td><td width=30%><b>" + row.key +
              "</b></td><td width=65%>" + row.text + "</td></tr>";
    } else {
      html += std::string("<tr><td> </td><td><b>") + row.key + "</b></td><td>" + row.text + "</td></tr>";
    }
    first = false;
  }
  return html + "</table>";
}

std::string memo_help_html() {
  std::string html = "<HTML><B><Font color=\"#FF0000\">Function keys</font> for this embedded editor</B><p><br>";
  for (const Section& section : kSections) html += section_html(section);
  return html;
}

}  // namespace

// GUIMEMOEDH(x, x, x, x)
DV_PROCEDURE(guimemoedh) {
  const Value box = call("_ginfoboxn", Value(), "MemoEdit Help", memo_help_html());
  if (box.is_object()) send(box, "show");
  return {};
}

}  // namespace dv
