// The chain of frames as text. These routines allocate nothing and trace nothing; each answers from a buffer of its
// own that its next call overwrites.
#pragma once

namespace dv {

const char* vgsCallstack();   // "Callstack:{INNER/12<-OUTER/3}"
const char* vgsCCallstack();  // the native call stack

}  // namespace dv
