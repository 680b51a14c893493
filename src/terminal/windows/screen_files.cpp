// The class `_tWindows`: the output window's image in a file. A file has no header, and may hold several images.
#include <algorithm>

#include "core/file/names.h"
#include "core/file/open.h"
#include "terminal/cells/cell_formats.h"
#include "terminal/windows/window_manager.h"

namespace dv {
namespace {

// A file that ends early is taken as far as it goes, provided that this much is there.
constexpr std::size_t kLeastPartialImage = 100;
constexpr std::string_view kGuiImageMark = "---img=";

bool names_a_file(Value name) { return name.is_text() && !name.is_empty(); }

// screenfile(cFile, [lAppend], [nOffset]): the bytes written; 0 when the file does not open, negative after a failure.
Value screenfile(Method& m) {
  if (!names_a_file(m.args[1])) return 0;
  const bool append = m.args[2].is_true();
  auto file = open_fil(m.args[1].string(), {.access = platform::Access::write, .create = true, .append = append});
  if (!file) return 0;
  const std::string image = screen_image(*screen.stdscr);
  const platform::Transfer written = append ? file->write(image) : file->write_at(m.args.integer_or(3, 0), image);
  const auto count = static_cast<int>(written.count);
  return written.moved(image.size()) && file->close() ? count : -std::max(count, 1);
}

std::size_t load_image(const platform::File& file, int offset, const std::string& path) {
  const std::size_t whole = screen.stdscr->rows() * screen.stdscr->cols() * kCellBytes;
  std::string image(std::max(whole, kGuiImageMark.size()), '\0');
  image.resize(file.read_at(offset, image.data(), image.size()).count);
  const char* complaint = nullptr;
  if (image.size() < std::min(whole, kLeastPartialImage)) {
    complaint = "file '%s' is corrupted or;is not created by ScreenFile()";
  } else if (image.starts_with(kGuiImageMark)) {
    complaint = "unknown format of file '%s';not created by ScreenFile();in Terminal i/o mode";
  } else {
    return load_screen_image(*screen.stdscr, image);
  }
  vgs_rte(Err::developer_warning, format(complaint, path.c_str()));
  return 0;
}

// filescreen(cFile, [nOffset]): fills the output window from the file, and answers the bytes taken.
Value filescreen(Method& m) {
  if (!names_a_file(m.args[1])) return 0;
  std::string path = vgs_fnm2ux(m.args[1].string());
  const auto file = open_path(path);
  if (!file) return 0;
  const std::size_t taken = load_image(*file, m.args.integer_or(2, 0), path);
  show_window(*screen.stdscr);
  return taken;
}

}  // namespace

void add_screen_file_methods(Class& c) { c.method("screenfile", screenfile, 4).method("filescreen", filescreen, 2); }

}  // namespace dv
