// Printing the screen: its rows, numbered and above a ruler, go to a temporary file that the printer object prints.
#include "core/file/names.h"
#include "core/file/printer_file.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "io/console/channels.h"
#include "platform/filesystem.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/screen_values.h"

namespace dv {
namespace {

constexpr int kRulerMarks = 8;
constexpr unsigned kOwnerOnly = 0600;

std::vector<std::string> screen_rows() {
  std::vector<std::string> rows(vgmaxrow() + 1, std::string(vgmaxcol() + 1, '\0'));
  const CellWindow* window = window_of(call("savescreen"));
  for (int row = 0; window != nullptr && row < std::ssize(rows); ++row) {
    for (int col = 0; col < std::ssize(rows[row]); ++col) {
      rows[row][col] = static_cast<char>(byte_of(window->at({row, col})));
    }
  }
  return rows;
}

// The printer channel is only borrowed: what the program prints to stays open, and its head stays where it is.
bool write_listing(platform::Stream listing) {
  const std::vector<std::string> rows = screen_rows();
  const ScopedValue stream(PRT_FIL, std::move(listing));
  const ScopedValue head_row(_prt_row, 0), head_column(_prt_col, 0);
  const ScopedValue print(flags.print, true), console(flags.console, false);

  // This method has no frame of its own: the innermost is its caller's.
  call("qout", "Print Screen in proc/fn", call("procstack", 0), "at", call("date"), call("time"));
  for (int number = 0; const std::string& row : rows) call("qout", format("%2d:", number++), row);
  std::string ruler = "    ";
  for (int mark = 0; mark < kRulerMarks; ++mark) ruler += "---------+";
  _raw_printn(ruler);
  _raw_printn();
  return static_cast<bool>(PRT_FIL.close());
}

Value execprintscreen(Method& m) {
  const std::string name = vgs_abspath(vgs_tempnam());
  auto file = platform::File::open(
      name, {.access = platform::Access::read_write, .create = true, .exclusive = true, .permissions = kOwnerOnly});
  if (!file) {
    vgs_rte_io(Err::file_create, format("file '%s'", name.c_str()));
    return false;
  }
  const ScopeExit remove([&name] { (void)platform::remove_file(name); });
  auto listing = platform::Stream::over(std::move(*file), platform::StreamMode::replace);
  if (listing && write_listing(std::move(*listing))) return send(m.self, "execformatted", name);
  vgs_rte_io(Err::file_write, format("file '%s'", name.c_str()));
  return false;
}

}  // namespace

DV_CLASS(_tPrinter, _tprinternew) { c.parent("_printer").method("execprintscreen", execprintscreen, 1); }

}  // namespace dv
