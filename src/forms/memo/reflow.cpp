// Reflowing the rest of a paragraph: its lines are gathered into one text, which is then laid out anew from the
// first of them. Only the lines of that paragraph move; the ones after it keep their text and marks.
#include <algorithm>

#include "core/settings.h"
#include "forms/get/edit_buffer.h"
#include "forms/memo/memo_text.h"

namespace dv::memo {
namespace {

constexpr char kBlank = ' ';

std::string_view bytes_of(Placeholder placeholder) {
  switch (placeholder) {
    case Placeholder::one: return "#";
    case Placeholder::two: return "##";
    case Placeholder::blank: return " ";
    case Placeholder::none: break;
  }
  return "";
}

bool starts_glyph(std::string_view text, std::size_t i) {
  return flags.multibyte && i + 1 < text.size() &&
         dvi_g_glyphbyte(static_cast<unsigned char>(text[i]), GlyphByte::lead) &&
         dvi_g_glyphbyte(static_cast<unsigned char>(text[i + 1]), GlyphByte::trail);
}

// Where a full line that does not end in a blank is cut: after the last word before its last blank. None when the
// only blanks lead the line, so that the word is broken at the width instead.
struct Cut {
  std::size_t end;    // the line keeps this many bytes
  std::size_t blank;  // the blank that the next line comes after
};
std::optional<Cut> cut_of(std::string_view line) {
  const std::size_t blank = line.find_last_of(kBlank);
  if (blank == line.npos || blank == 0) return std::nullopt;
  const std::size_t end = line.find_last_not_of(kBlank, blank);
  if (end == line.npos) return std::nullopt;
  return Cut{end + 1, blank};
}

}  // namespace

int MemoText::paragraph_end(int row) const {
  for (int end = row; end < used_; ++end) {
    if (marks_[end] == kHard) return end;
  }
  return used_ - 1;
}

// Blanks the lines that it reads. A soft line end becomes one blank, so that words stay apart.
MemoText::Paragraph MemoText::take_paragraph(Cursor from, int end_row, Placeholder placeholder) {
  Paragraph paragraph;
  for (int row = from.row; row <= end_row; ++row) {
    const std::string_view bytes = lines_[row];
    const int length = trimlen(row);
    const std::size_t before = paragraph.text.size();
    if (row == from.row && placeholder != Placeholder::none) {
      paragraph.text.append(bytes.substr(0, from.col));
      if (from.col > std::ssize(bytes)) paragraph.text.append(from.col - bytes.size(), kBlank);
      paragraph.placeholder_at = paragraph.text.size();
      paragraph.text.append(bytes_of(placeholder));
      if (from.col < length) paragraph.text.append(bytes.substr(from.col, length - from.col));
    } else {
      paragraph.text.append(bytes.substr(0, length));
    }
    const bool copied = paragraph.text.size() > before;
    if (marks_[row] == kSoft && length < width_ && copied && paragraph.text.back() != kBlank) paragraph.text += kBlank;
    lines_[row].clear();
  }
  return paragraph;
}

// Lays the paragraph out from `first_row`, or with `write` false only counts the lines that it needs. The last line,
// which may be an empty one after a full line, ends the paragraph.
MemoText::Flow MemoText::flow(const Paragraph& paragraph, int first_row, bool write) {
  const std::string_view text = paragraph.text;
  const std::size_t width = width_;
  Flow flow;
  int row = first_row;
  std::string out;
  std::size_t start = 0;  // where `out` begins in the text
  const auto emit = [&](Mark mark) {
    if (write) write_line(row, out, mark);
    ++row;
    ++flow.lines;
    out.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    const bool at_placeholder = paragraph.placeholder_at == i;
    const bool pair = starts_glyph(text, i) || (at_placeholder && text.substr(i, 2) == bytes_of(Placeholder::two));
    const std::size_t unit = pair ? 2 : 1;
    if (!out.empty() && out.size() + unit > width) {
      emit(kGlyphBreak);
      start = i;
    }
    if (at_placeholder) flow.placeholder = Cursor{row, static_cast<int>(out.size())};
    out.append(text.substr(i, unit));
    i += unit;
    if (out.size() < width) continue;
    if (out.back() == kBlank) {
      emit(kSoft);
    } else if (const std::optional<Cut> cut = cut_of(out)) {
      out.resize(cut->end);
      emit(kSoft);
      i = std::min(text.find_first_not_of(kBlank, start + cut->blank + 1), text.size());
      const std::size_t placeholder = paragraph.placeholder_at.value_or(text.size());
      if (placeholder >= start + cut->end && placeholder < i) flow.placeholder = Cursor{row, 0};
    } else {
      const bool ends_in_glyph = dvi_g_inglyph(out, static_cast<int>(out.size()) - 1) == GlyphByte::trail;
      emit(ends_in_glyph ? kGlyphBreak : kBroken);
    }
    start = i;
  }
  emit(kHard);
  return flow;
}

std::optional<Cursor> MemoText::reformat(Cursor place, Placeholder placeholder) {
  extend_to(place.row);
  const int end_row = paragraph_end(place.row);
  const int lines_before = end_row - place.row + 1;
  const Paragraph paragraph = take_paragraph(place, end_row, placeholder);
  const int lines_after = flow(paragraph, place.row, false).lines;
  if (lines_after > lines_before) {
    grow_to_hold(used_ + lines_after - lines_before + 2);
    for (int added = lines_before; added < lines_after; ++added) open_line_at(place.row + 1);
    used_ += lines_after - lines_before;
  }
  for (int removed = lines_after; removed < lines_before; ++removed) delete_line(place.row);
  return flow(paragraph, place.row, true).placeholder;
}

}  // namespace dv::memo
