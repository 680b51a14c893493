// The text that the memo editor works on: one line of bytes for each line it shows, as wide as the memo's lines, and
// beside each a mark that says how the line ends. Nothing here draws or reads keys.
//
// A line keeps its bytes only up to its text, or a little beyond it: blanks stand for the rest of its width, so that
// the memory follows the text and not the line length, which may be as long as an int allows.
//
// Invariants: at least one line is in use, and room stays for two more (`room() >= lines() + 2`); no line keeps more
// bytes than the width; the last line of a paragraph carries `kHard`. Any byte may stand in a line, NUL included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv::memo {

enum Mark : int {
  kSoft = 0,        // wrapped at a blank; the paragraph goes on
  kHard = 1,        // the paragraph ends
  kBroken = 2,      // a word too long for the line goes on in the next one
  kGlyphBreak = 3,  // broken between two double-byte glyphs
};

// What stands for the cursor in a paragraph while it is reflowed, so that the reflow tells where the cursor went.
enum class Placeholder : int { none = 0, one = 1, two = 2, blank = -1 };

struct Cursor {
  int row = 0;
  int col = 0;
  bool operator==(const Cursor&) const = default;
};

// How typed bytes go in.
struct Typing {
  bool insert = true;
  bool wrap = true;  // the word wrap switch
};

inline constexpr char kSoftReturn = static_cast<char>(141);

class MemoText {
 public:
  // Empty, with room for twice `rows` lines.
  MemoText(int width, int rows);

  // Tabs become blanks up to the next stop; LF ends a paragraph; CR, and 141 before LF, are dropped.
  void load(std::string_view text, int tab_size);
  // With `line_ends`, CR LF after each paragraph, and with `soft_ends` also 141 LF after each other line. A line that
  // is not full keeps one blank after its text, so that words stay apart when the soft returns are removed.
  std::string text(bool line_ends, bool soft_ends) const;

  int width() const { return width_; }
  int lines() const { return used_; }
  int room() const { return static_cast<int>(lines_.size()); }
  // Makes the lines up to `row` part of the text; false when that would leave no room.
  bool extend_to(int row);

  // The bytes that the line keeps: its text, and maybe blanks after it, up to at most the width.
  std::string_view line(int row) const;
  char at(Cursor place) const;
  void put(Cursor place, char byte);
  Mark mark(int row) const;
  void set_mark(int row, Mark mark);

  // ---- Measures ----
  int trimlen(int row, int length) const;
  int trimlen(int row) const { return trimlen(row, width_); }
  int glyph_pos(Cursor place) const;  // 0 a single byte, 1 a lead byte, 2 a trail byte
  int last_blank(int row, int col) const;
  int word_right(Cursor place) const;  // -1 when there is none
  int word_left(Cursor place) const;

  // ---- Changes ----
  // Reflows the paragraph from `place.row` to its end. With a placeholder, answers where it now stands.
  std::optional<Cursor> reformat(Cursor place, Placeholder placeholder);
  // Types one byte; answers the new cursor, which may lie on the line after the text.
  Cursor type(Cursor place, char byte, Typing typing);
  // Types the bytes of one double-byte glyph.
  Cursor type_glyph(Cursor place, std::string_view glyph, Typing typing);
  // The byte under the cursor, or both bytes of a glyph.
  void delete_at(Cursor place);
  // Opens a blank line below the cursor's line (`below`) or above it; the cursor goes to column 0 of the line after.
  Cursor insert_line(Cursor place, bool below);
  void delete_line(int row);
  // Removes `count` bytes at the cursor; as many blanks enter at the end of the line.
  void delete_bytes(Cursor place, int count);

 private:
  struct Paragraph {
    std::string text;
    std::optional<std::size_t> placeholder_at;
  };
  struct Flow {
    int lines = 0;
    std::optional<Cursor> placeholder;
  };

  void grow_to_hold(int lines);
  void open_line_at(int row);
  void drop_line_at(int row);
  int paragraph_end(int row) const;
  Paragraph take_paragraph(Cursor from, int end_row, Placeholder placeholder);
  Flow flow(const Paragraph& paragraph, int first_row, bool write);
  void write_line(int row, std::string_view bytes, Mark mark);
  Cursor past_line_end(Cursor place);

  int width_;
  int used_ = 1;
  std::vector<std::string> lines_;
  std::vector<Mark> marks_;  // one more than lines_
};

// What Ctrl+Left and Ctrl+Right take for part of a word: digits, capitals, and the codes 95 to 127.
bool is_word_byte(char byte);
// Blanks from `col` up to the next tab stop; a size below 1 counts as 4.
int tab_width(int col, int tab_size);

}  // namespace dv::memo
