// What the tests of the ways out in each i/o mode share: the interactive waits that an EXIT procedure may hold the end
// with, and the signals that come back to back.
#pragma once

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "core/status.h"

namespace dv::test {

// Every interactive built-in and class, as an expression, with the i/o modes that have it. The blocks that they use
// are made by `kWaitBlocks` in a step before: a block inside the EXIT procedure's would not be compiled.
struct InteractiveWait {
  const char* expression;
  int modes;
};
constexpr int kEveryMode = kAllIoModes;
constexpr int kCharacterModes = kTerminalMode | kBasicMode;
constexpr InteractiveWait kInteractiveWaits[] = {
    {R"(READMODAL({GETNEW(1, 1, get_x, "x")}))", kCharacterModes},
    {R"((__ATPROMPT(1, 1, "a"), __ATPROMPT(2, 1, "b"), __MENUTO(get_m, "m")))", kTerminalMode},
    {R"(ACHOICE(1, 1, 3, 10, {"a", "b"}))", kEveryMode},
    {R"(MEMOEDIT("text"))", kTerminalMode},
    {R"(ALERT("Good bye", {"Yes", "No"}))", kEveryMode},
    {"BROWSE()", kTerminalMode},
    {"DBEDIT()", kTerminalMode},
    {R"((b := TBROWSEDB(1, 1, 5, 20), b:addcolumn(TBCOLUMNNEW("N", cell)), AEVAL(ARRAY(1000), browse_key)))",
     kTerminalMode},
    {"AEVAL(ARRAY(1000), wait_for_escape)", kTerminalMode | kGuiMode},
    {R"(__WAIT("Press a key"))", kEveryMode},
    {R"(__ACCEPT("Name? "))", kEveryMode},
    {R"(LISTBOXHAN(_LISTBOXNE(1, 1, 5, 20):additem("a")))", kEveryMode},
    {R"(PUSHBUTTHA(_PUSHBUTTO(1, 1, "OK")))", kEveryMode},
};
inline const std::string kWaitBlocks =
    "@(x := SPACE(5), get_x := {|v| IIF(PCOUNT() == 0, x, x := v)}, m := 0, get_m := {|v| IIF(PCOUNT() == 0, m, m := "
    "v)}, k := 0, cell := {|| FIELD->NAME}, browse_key := {|| IIF(k == 27, NIL, (b:forcestable(), k := INKEY(0), "
    "b:applykey(k)))}, wait_for_escape := {|| IIF(k == 27, NIL, k := INKEY(0))})";

inline std::vector<const char*> waits_of(IoMode mode) {
  std::vector<const char*> waits;
  for (const InteractiveWait& wait : kInteractiveWaits) {
    if ((wait.modes & mode) != 0) waits.push_back(wait.expression);
  }
  return waits;
}

// The EXIT procedure that waits: it leaves "ending" before the wait and "waited" after it.
inline std::string exit_procedure_waiting_in(const char* wait) {
  return std::string(R"(@(at_exit := {|| FCLOSE(FCREATE("ending")), )") + wait +
         R"(, FCLOSE(FCREATE("waited"))}, .T.))";
}

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

// Two ending signals sent back to back, microseconds apart, which often arrive together: the first names the exit
// code.
constexpr std::pair<int, int> kSignalsBackToBack[] = {{SIGHUP, SIGTERM}, {SIGQUIT, SIGTERM}};

}  // namespace dv::test
