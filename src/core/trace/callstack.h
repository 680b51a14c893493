// The chain of frames as text. These routines allocate nothing and trace nothing; each answers from a buffer of its
// own that its next call overwrites.
#pragma once

namespace dv {

struct proc_frame;

// Set once during start-up. Until then the texts say "(no procstack)".
inline bool vgs_procstack_ready = false;

const char* vgsProcStackText();  // "INNER/12<-OUTER/3": at most 50 levels
const char* vgsCallstack();      // "Callstack:{INNER/12<-OUTER/3}"
const char* vgsCCallstack();     // the native call stack

// The frame `level` callers up, not counting those without line numbers. Null beyond the chain; a negative level
// gives the base frame.
const proc_frame* frame_at_level(int level);

}  // namespace dv
