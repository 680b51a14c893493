// The memo editor's trace: the text as it comes and goes, each key, and the lines with their marks.
#include "terminal/memo_edit/trace.h"

#include <algorithm>

#include "core/runtime.h"

namespace dv::memo {
namespace {

constexpr std::size_t kShownBytes = 30;

std::string first_bytes(std::string_view text) {
  std::string shown;
  for (const unsigned char byte : text.substr(0, std::min(text.size(), kShownBytes))) {
    shown += std::to_string(byte) + " ";
  }
  return shown;
}

}  // namespace

void trace_text(const char* when, std::string_view text) {
  DV_TRACE(kTraceMemoEdit, "%s memoedit:%d %s: %zu bytes, first %s%s\n", vgs_timestr(), __LINE__, when, text.size(),
           first_bytes(text).c_str(), vgsCallstack());
}

void trace_key(int key, bool insert, bool wrap, Cursor cursor, int top, int offset) {
  DV_TRACE(kTraceMemoEdit, "%s memoedit:%d key=%d insert=%d wrap=%d row=%d col=%d top=%d offset=%d %s\n", vgs_timestr(),
           __LINE__, key, insert, wrap ? 1 : -1, cursor.row, cursor.col, top, offset, vgsCallstack());
}

void trace_lines(const MemoText& text) {
  if (!kTraceMemoEdit.on()) return;
  for (int row = 0; row < text.lines(); ++row) {
    const std::string line(text.line(row).substr(0, text.trimlen(row)));
    trace("%s memoedit:%d line %d mark %d |%s|\n", vgs_timestr(), __LINE__, row, text.mark(row), line.c_str());
  }
}

}  // namespace dv::memo
