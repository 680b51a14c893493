// Raising run-time errors. A raise does not unwind: the error block runs, and when it returns the raise answers
// `vgs_errval` and the caller goes on with its fallback. The block is arbitrary code, and it may BREAK.
#pragma once

#include <string_view>

#include "core/error/numbers.h"
#include "core/util/format.h"
#include "core/util/scope.h"

namespace dv {

struct DVvar;
struct WorkArea;

inline Err vgs_lastRte = Err::none;  // whoever tests it resets it first
inline bool vgs_rteOn = true;        // while off, a raise only records its number
inline ReportLevel report_threshold = RP_NORMAL;

inline bool develop_mode() { return report_threshold == RP_DEVELOP; }

struct ErrorMessage {
  const char* text;
  ReportLevel level;
};
ErrorMessage vgs_rtemsg(Err number);

DVvar* vgs_rte(Err number, std::string_view text);
DVvar* vgs_rte_io(Err number, std::string_view text);
// The same, with the system's error number in the error's `oscode`. DOSERROR() stays as it was.
DVvar* vgs_rte_io(Err number, std::string_view text, int os_error);
DVvar* vgs_rte_intern(Err number, std::string_view text, SourceLine where = SourceLine::here());
[[noreturn]] void vgs_rte_fatal(Err number, std::string_view text);
[[noreturn]] void vgs_rte_break();

// Counts the raises under way. A sixth ends the process with exit code 3.
enum class Nesting { leave, enter };
void vgs_rte_nesting(Nesting step);
int error_nesting();

// What a database built-in does when the current work area has no table.
enum class WhenUnused { go_on = 0, report = 8, stay_silent = 24 };
// True when the built-in is to answer its default result.
bool vgsAreaNotUsed(WhenUnused mode, const WorkArea* area);

// Within its scope errors only leave their number behind.
class [[nodiscard]] QuietErrors : Pinned {
 public:
  QuietErrors() { vgs_lastRte = Err::none; }
  ~QuietErrors() { vgs_lastRte = Err::none; }
  Err last() const { return vgs_lastRte; }

 private:
  ScopedValue<bool> off_{vgs_rteOn, false};
};

}  // namespace dv
