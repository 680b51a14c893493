#include "support/isolation.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/error/raise.h"
#include "core/frame/statement_hook.h"
#include "core/language/code_page.h"
#include "core/language/language.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/trace/read_var.h"
#include "core/trace/trace.h"
#include "db/engine/lock/primitives.h"
#include "io/base/std_io.h"
#include "io/console/channels.h"

extern char** environ;

namespace dv::test {
namespace {

class Environment {
 public:
  Environment() {
    for (char** entry = environ; *entry; ++entry) entries_.emplace_back(*entry);
  }

  void restore() const {
    ::clearenv();
    for (const std::string& entry : entries_) {
      const size_t equals = entry.find('=');
      ::setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
    ::tzset();
  }

 private:
  std::vector<std::string> entries_;
};

// The array itself, which a test may replace or release, and what it holds.
class GlobalSettingsArray {
 public:
  GlobalSettingsArray() {
    if (!is_declared(kName)) return;
    array_ = variable(kName);
    contents_ = call("aclone", array_);
  }

  void restore() const {
    if (!array_.is_array()) return;
    if (!is_declared(kName)) declare_public(kName);
    variable(kName) = array_;
    for (int i = 1; i <= std::min(array_.size(), contents_.size()); ++i) array_[i] = contents_[i];
  }

 private:
  static constexpr const char* kName = "_aglobsetting";
  Held array_, contents_;
};

// The basic mode's screen counts the rows and columns that it has written.
class ScreenCursor {
 public:
  ScreenCursor() {
    if (!std_io().is_object()) return;
    row_ = std_io()[stdio::kRow];
    column_ = std_io()[stdio::kColumn];
  }

  void restore() const {
    if (!std_io().is_object() || row_.is_nil()) return;
    std_io()[stdio::kRow] = row_;
    std_io()[stdio::kColumn] = column_;
  }

 private:
  Held row_, column_;
};

struct SavedState {
  Flags flags = dv::flags;
  Settings settings = dv::settings;
  Switches switches = dv::switches;
  LockSettings lock_settings = dv::lock_settings;
  RuntimeStatus status = vgsRuntimeStatus;
  ReportLevel threshold = report_threshold;
  Err last_error = vgs_lastRte;
  std::string read_var = vgs_readvar_name;
  uint32_t masks[3] = {DvDebugMask, DvDebugMask2, DvDebugMask3};
  CodePages pages = code_pages;
  int language = vgsCurrentLanguage();
  int device = vgs_flagto.device, outmode = vgs_flagto.outmode;
  int head_row = _prt_row, head_column = _prt_col;
  struct {
    EventMode mode = vgsEventProcesType;
    EventTiming timing = event_timing;
    int (*pump)(int) = _GlobProcessEventsPtr;
    void (*timer)(int, int) = event_timer_routine;
    void (*callback)(int) = ptrDV2TimerCallback;
    TerminalWatch watch = terminal_watch;
    uint32_t stepping = _sstep;
    bool debugging = vgs_debugon, debugger_asked = __sig_quit;
    void (*debugger)() = _vgs_debugger;
  } hook;
  Held error_block{call("errorblock")};
  GlobalSettingsArray global_settings;
  ScreenCursor cursor;
  Environment environment;

  void restore() {
    dv::flags = flags;
    dv::settings = settings;
    dv::switches = switches;
    dv::lock_settings = lock_settings;
    vgsRuntimeStatus = status;
    report_threshold = threshold;
    vgs_lastRte = last_error;
    vgs_readvar_name = read_var;
    DvDebugMask = masks[0];
    DvDebugMask2 = masks[1];
    DvDebugMask3 = masks[2];
    code_pages = pages;
    select_language(language);
    vgs_flagto.device = device;
    vgs_flagto.outmode = outmode;
    _prt_row = head_row;
    _prt_col = head_column;
    vgsEventProcesType = hook.mode;
    event_timing = hook.timing;
    _GlobProcessEventsPtr = hook.pump;
    event_timer_routine = hook.timer;
    ptrDV2TimerCallback = hook.callback;
    terminal_watch = hook.watch;
    _sstep = hook.stepping;
    vgs_debugon = hook.debugging;
    __sig_quit = hook.debugger_asked;
    _vgs_debugger = hook.debugger;
    call("errorblock", error_block);
    global_settings.restore();
    cursor.restore();
    environment.restore();
  }
};

class StateRestorer : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { saved_ = std::make_unique<SavedState>(); }
  void OnTestEnd(const testing::TestInfo&) override {
    if (saved_) saved_->restore();
    saved_.reset();
  }

  std::unique_ptr<SavedState> saved_;
};

}  // namespace

testing::TestEventListener* state_restorer() { return new StateRestorer; }

}  // namespace dv::test
