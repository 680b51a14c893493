#include "forms/memo/memo_text.h"

#include <algorithm>
#include <stdexcept>

#include "core/settings.h"
#include "forms/get/edit_buffer.h"

namespace dv::memo {
namespace {

constexpr int kDefaultTabSize = 4;
constexpr char kBlank = ' ';

// Where the loader may break a line: a word that runs past the line's end starts after one of these.
bool separates_words(char byte) {
  return byte == kBlank || byte == '\t' || byte == '\r' || byte == '\n' || byte == kSoftReturn;
}

bool is_lead_byte(char byte) {
  return flags.multibyte && dvi_g_glyphbyte(static_cast<unsigned char>(byte), GlyphByte::lead);
}

}  // namespace

bool is_word_byte(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  constexpr unsigned char kUnderscore = '_', kDelete = 127;
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (code >= kUnderscore && code <= kDelete);
}

int tab_width(int col, int tab_size) {
  const int size = tab_size > 0 ? tab_size : kDefaultTabSize;
  return size - col % size;
}

MemoText::MemoText(int width, int rows) : width_(std::max(width, 1)) { grow_to_hold(std::max(2 * rows, used_ + 2)); }

void MemoText::grow_to_hold(int lines) {
  int room = std::max(this->room(), 2);
  while (room < lines) room *= 2;
  lines_.resize(room);
  marks_.resize(room + 1, kSoft);
}

bool MemoText::extend_to(int row) {
  if (row < used_) return true;
  used_ = row + 1;
  grow_to_hold(used_ + 2);
  return true;
}

std::string_view MemoText::line(int row) const { return lines_.at(row); }
char MemoText::at(Cursor place) const {
  const std::string& line = lines_.at(place.row);
  if (place.col < 0 || place.col >= width_) throw std::out_of_range("MemoText::at");
  return place.col < std::ssize(line) ? line[place.col] : kBlank;
}

void MemoText::put(Cursor place, char byte) {
  std::string& line = lines_.at(place.row);
  if (place.col < 0 || place.col >= width_) throw std::out_of_range("MemoText::put");
  if (place.col >= std::ssize(line)) line.resize(place.col + 1, kBlank);
  line[place.col] = byte;
}
Mark MemoText::mark(int row) const { return row >= 0 && row < std::ssize(marks_) ? marks_[row] : kSoft; }
void MemoText::set_mark(int row, Mark mark) { marks_.at(row) = mark; }

// ---- Loading and writing ----

void MemoText::load(std::string_view text, int tab_size) {
  grow_to_hold(2 * static_cast<int>(std::ranges::count(text, '\n')));
  int row = 0, col = 0;
  const auto next_line = [&] {
    ++row;
    col = 0;
    grow_to_hold(row + 3);
  };
  for (std::size_t i = 0; i < text.size();) {
    const char byte = text[i];
    if (byte == '\n') {
      set_mark(row, kHard);
      next_line();
      ++i;
    } else if (byte == '\r' || (byte == kSoftReturn && i + 1 < text.size() && text[i + 1] == '\n')) {
      ++i;
    } else if (col == width_ || (is_lead_byte(byte) && width_ > 1 && col >= width_ - 1)) {
      // The word being broken moves to the next line whole, unless it is the line's only word.
      int start = col;
      std::size_t word = i;
      while (start > 0 && word > 0 && !separates_words(text[word - 1])) --start, --word;
      set_mark(row, start == 0 ? kBroken : kSoft);
      if (start > 0 && trimlen(row, start) > 0) {
        lines_[row].resize(start);
        i = word;
      }
      const int kept = trimlen(row) - 1;
      if (kept >= 0 && dvi_g_inglyph(lines_[row], kept) != GlyphByte::none) set_mark(row, kGlyphBreak);
      next_line();
    } else if (byte == '\t') {
      for (int blanks = tab_width(col, tab_size); blanks > 0 && col < width_; --blanks) put({row, col++}, kBlank);
      ++i;
    } else {
      put({row, col++}, byte);
      ++i;
    }
  }
  used_ = row + 1;
}

std::string MemoText::text(bool line_ends, bool soft_ends) const {
  std::string text;
  std::size_t ending = 0;
  for (int row = 0; row < used_; ++row) {
    const int length = trimlen(row);
    text.append(lines_[row], 0, length);
    if (length < width_) text += kBlank;
    const std::size_t before = text.size();
    if (marks_[row] == kHard && line_ends) text += "\r\n";
    if (marks_[row] != kHard && line_ends && soft_ends) text += std::string{kSoftReturn, '\n'};
    ending = text.size() - before;
  }
  text.resize(text.size() - ending);
  return text;
}

// ---- Measures ----

int MemoText::trimlen(int row, int length) const {
  const std::string_view bytes = line(row).substr(0, std::max(length, 0));
  const std::size_t last = bytes.find_last_not_of(kBlank);
  return last == bytes.npos ? 0 : static_cast<int>(last) + 1;
}

int MemoText::glyph_pos(Cursor place) const { return static_cast<int>(dvi_g_inglyph(line(place.row), place.col)); }

int MemoText::last_blank(int row, int col) const {
  if (col < 0) return -1;
  const std::string_view bytes = line(row);
  if (const int last = std::min(col, width_ - 1); last >= std::ssize(bytes)) return last;  // past the kept bytes
  const std::size_t found = bytes.substr(0, col + 1).find_last_of(kBlank);
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

int MemoText::word_right(Cursor place) const {
  const std::string_view bytes = line(place.row);
  for (int col = place.col + 1; col < std::ssize(bytes); ++col) {
    if (is_word_byte(bytes[col]) && !is_word_byte(bytes[col - 1])) return col;
  }
  return -1;
}

int MemoText::word_left(Cursor place) const {
  if (place.col <= 0) return -1;
  const std::string_view bytes = line(place.row);
  bool in_word = false;
  for (int col = std::min<int>(place.col, std::ssize(bytes)) - 1; col >= 1; --col) {
    if (is_word_byte(bytes[col])) {
      in_word = true;
    } else if (in_word) {
      return col + 1;
    }
  }
  return in_word || (!bytes.empty() && is_word_byte(bytes[0])) ? 0 : -1;
}

// ---- Lines ----

void MemoText::open_line_at(int row) {
  lines_.insert(lines_.begin() + row, std::string());
  lines_.pop_back();
  marks_.insert(marks_.begin() + row, kSoft);
  marks_.pop_back();
}

void MemoText::drop_line_at(int row) {
  lines_.erase(lines_.begin() + row);
  lines_.emplace_back();
  marks_.erase(marks_.begin() + row);
  marks_.push_back(kSoft);
}

Cursor MemoText::insert_line(Cursor place, bool below) {
  grow_to_hold(used_ + 3);
  ++used_;
  const Mark split = mark(place.row);
  if (!below) {
    open_line_at(place.row);
    return {place.row + 1, 0};
  }
  open_line_at(place.row + 1);
  set_mark(place.row + 1, split);
  set_mark(place.row, kSoft);
  return {place.row + 1, 0};
}

void MemoText::delete_line(int row) {
  drop_line_at(row);
  if (row < used_) used_ = std::max(used_ - 1, 1);
}

void MemoText::delete_bytes(Cursor place, int count) {
  std::string& bytes = lines_.at(place.row);
  if (count > 0 && place.col < std::ssize(bytes)) bytes.erase(place.col, count);  // the blanks after it are implied
}

void MemoText::write_line(int row, std::string_view bytes, Mark mark) {
  std::string& line = lines_.at(row);
  line.assign(bytes.substr(0, width_));
  marks_.at(row) = mark;
}

}  // namespace dv::memo
