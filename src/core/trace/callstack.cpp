#include "core/trace/callstack.h"

#include <cstdio>
#include <cstring>

#include "core/frame/frame.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kMaxLevels = 50;
constexpr int kMaxNameLength = 100;
constexpr size_t kCutLength = 2850;
constexpr size_t kBufferSize = 3001;  // room for the cut length and one more entry

}  // namespace

const proc_frame* frame_at_level(int level) {
  for (const proc_frame* frame = current_frame;; frame = frame->previous) {
    if (level >= 0 && frame->line >= 0 && level-- == 0) return frame;
    if (!frame->previous) return level < 0 ? frame : nullptr;
  }
}

const char* vgsProcStackText() {
  static char text[kBufferSize];
  if (!vgs_procstack_ready) return "(no procstack)";
  size_t length = 0;
  text[0] = '\0';
  for (int level = 0; level < kMaxLevels; ++level) {
    const proc_frame* frame = frame_at_level(level);
    if (!frame) break;
    if (length > kCutLength) return std::strcat(text, "...");
    if (frame->procedure_name[0] == '\0') continue;
    char* entry = text + length;
    length += std::snprintf(entry, sizeof text - length, "%s%.*s/%d", level > 0 ? "<-" : "", kMaxNameLength,
                            frame->procedure_name, frame->line);
    vgs_strupper(entry);
  }
  return text;
}

const char* vgsCallstack() {
  static char text[kBufferSize + sizeof "Callstack:{}"];
  std::snprintf(text, sizeof text, "Callstack:{%s}", vgsProcStackText());
  return text;
}

const char* vgsCCallstack() { return "C-callstack: -n/a-"; }

}  // namespace dv
