// Trace lines of the memo editor, under bit 0x800 of the second debug mask.
#pragma once

#include <string_view>

#include "core/trace/trace.h"
#include "forms/memo/memo_text.h"

namespace dv::memo {

inline constexpr TraceBits kTraceMemoEdit = mask2(0x800);

void trace_text(const char* when, std::string_view text);
void trace_key(int key, bool insert, bool wrap, Cursor cursor, int top, int offset);
void trace_lines(const MemoText& text);

}  // namespace dv::memo
