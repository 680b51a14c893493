// The state of the running program that several layers share.
#pragma once

#include "core/author/value.h"

namespace dv {

// An i/o mode, or as bits a set of them.
enum IoMode : int { kNoIoMode = 0, kGuiMode = 1, kTerminalMode = 2, kBasicMode = 4, kAllIoModes = 7 };

struct RuntimeStatus {
  // Each refers to the record of its public variable, and so follows assignments to it.
  DVvar* oApplic = nullptr;
  DVvar* _oStdIO = nullptr;
  DVvar* window_manager = nullptr;

  IoMode _GlobAppInit = kNoIoMode;  // running
  IoMode _GlobAppMode = kNoIoMode;  // linked
  int exit_code = 0;
  int os_error = 0;  // DOSERROR()
  bool debugger = false;
  bool profiling = false;
};

inline RuntimeStatus vgsRuntimeStatus;

// NIL until the i/o initialiser has made them.
inline Value application() { return vgsRuntimeStatus.oApplic; }
inline Value std_io() { return vgsRuntimeStatus._oStdIO; }

inline bool gui_mode() { return vgsRuntimeStatus._GlobAppInit == kGuiMode; }
inline bool terminal_mode() { return vgsRuntimeStatus._GlobAppInit == kTerminalMode; }

inline char vgsIoModeLetter() {
  switch (vgsRuntimeStatus._GlobAppInit) {
    case kGuiMode: return 'G';
    case kTerminalMode: return 'T';
    case kBasicMode: return 'B';
    default: return '-';
  }
}

}  // namespace dv
