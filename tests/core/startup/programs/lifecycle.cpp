// A basic-mode program whose first argument chooses what it does. LIFECYCLE_BUILD changes how it claims to be built.
#include <map>

#include "core/global_setting_ids.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/startup/console.h"
#include "core/startup/program.h"
#include "core/startup/signals.h"
#include "core/variable/declarations.h"
#include "platform/clock.h"
#include "platform/system.h"

namespace dv {
namespace {

std::string scenario;

void say(const char* stage, Args args = {}) {
  std::string line = stage;
  for (const Value argument : args) line += " " + argument.string();
  write_output("[" + line + "]");
}

void interrupt() { platform::raise_signal(platform::Signal::interrupt); }

void terminate() { platform::raise_signal(platform::Signal::terminate); }

// Runs where nothing may allocate.
void say_cleaned() { write_output("[cleaned]"); }

void quit_on_interrupt() { variable("_aGlobSetting")[gset::ask_before_quit] = false; }

void swallow_errors() {
  call("errorblock", make_block([](Block&) { return Value(); }));
}

void fill_table() {
  call("dbcreate", "t", array_of(array_of("A", "C", 5, 0)));
  call("dbusearea", true, Value(), "t");
  for (const char* text : {"abc", "def", "ghi"}) call("dbappend"), call("fieldput", 1, text);
}

// The README's harvest, appending for long: the test ends it with a signal, for which it marks its lines nowhere.
void harvest() {
  constexpr int64_t kLongestMs = 10'000;
  call("dbcreate", "crop", array_of(array_of("N", "N", 8, 0)));
  call("set", Set::exclusive, true);
  call("dbusearea", true, Value(), "crop");
  call("fclose", call("fcreate", "ready"));
  const int64_t end = platform::steady_ms() + kLongestMs;
  for (int n = 1; platform::steady_ms() < end; ++n) call("dbappend"), call("fieldput", 1, n);
}

// A signal during DBEVAL stops it at the next record; nothing marks a line afterwards.
void count_until_terminated() {
  call("dbcreate", "t", array_of(array_of("N", "N", 5, 0)));
  call("dbusearea", true, Value(), "t");
  for (int n = 1; n <= 2000; ++n) call("dbappend"), call("fieldput", 1, n);
  const Held counted(0);
  call("dbgotop");
  call("dbeval", make_block(
                     [](Block& b) -> Value {
                       if ((b.captured(0) += 1).integer() == 400) terminate();
                       return {};
                     },
                     counted));
  say(std::to_string(counted.integer()).c_str());
}

const std::map<std::string, void (*)(Frame&)> kScenarios = {
    {"quit", [](Frame&) { call("__quit", 7); }},
    {"quit_hard", [](Frame&) { call("quit_hard"); }},
    {"clear_memory", [](Frame&) { vgs_release_level(Release::everything); }},
    {"default_code", [](Frame&) { variable("_aGlobSetting")[gset::normal_exit_code] = 9; }},
    {"environment", [](Frame&) { say(platform::get_env("TERM").value_or("").c_str()); }},
    {"masks", [](Frame&) { say(format("%u %u %u", DvDebugMask, DvDebugMask2, DvDebugMask3).c_str()); }},
    {"base_class", [](Frame&) { call("__stdionew"); }},
    {"error", [](Frame&) { vgs_rte(Err::argument_type, "in TEST()"); }},
    {"fatal", [](Frame&) { vgs_rte_fatal(Err::no_memory, "none left"); }},
    {"fatal_swallowed", [](Frame&) { swallow_errors(), vgs_rte_fatal(Err::no_memory, "none left"); }},
    {"segv", [](Frame&) { platform::raise_signal(platform::Signal::segmentation); }},
    {"fpe", [](Frame&) { swallow_errors(), platform::raise_signal(platform::Signal::floating_point); }},
    {"alerts",
     [](Frame&) {
       for (int n = 0; n < 2; ++n) say(std::to_string(call("alert", "Sure?", array_of("Yes", "No")).integer()).c_str());
     }},
    {"table", [](Frame&) { fill_table(); }},
    {"table_quit_in_exit", [](Frame&) { fill_table(); }},
    {"table_terminate_in_exit",
     [](Frame& frame) { fill_table(), platform::at_immediate_exit(say_cleaned), terminate(), frame.line(28); }},
    {"terminate_twice", [](Frame& frame) { terminate(), terminate(), frame.line(28); }},
    {"terminate_unmarked", [](Frame&) { terminate(); }},
    {"terminate_in_dbeval", [](Frame&) { count_until_terminated(); }},
    {"terminate_before_quit", [](Frame&) { terminate(), call("__quit", 7); }},
    {"harvest", [](Frame&) { harvest(); }},
    {"terminate_then_hang_up",
     [](Frame& frame) { terminate(), platform::raise_signal(platform::Signal::hang_up), frame.line(28); }},
    {"break", [](Frame& frame) { interrupt(), frame.line(28); }},
    {"break_off",
     [](Frame& frame) {
       flags.cancel = false;
       interrupt();
       frame.line(28);
       say(vgs_ctrlkd ? "noticed" : "missed");
     }},
    {"break_held",
     [](Frame& frame) {
       quit_on_interrupt();
       vgs_disable_break();
       vgs_disable_break();
       interrupt();
       frame.line(28);
       vgs_enable_break();
       frame.line(29);
       say("held");
       vgs_enable_break();
     }},
    {"terminate_held",
     [](Frame& frame) {
       vgs_disable_break();
       vgs_disable_break();
       terminate();
       frame.line(28);
       vgs_enable_break();
       frame.line(29);
       say("held");
       vgs_enable_break();
       say("after");
     }},
    {"terminate_held_in_scope",
     [](Frame& frame) {
       {
         const BreakHeld held;
         terminate();
         frame.line(28);
       }
       say("held");
       frame.line(29);
     }},
    {"hang_up_then_terminate", [](Frame& frame) { platform::raise_signal(platform::Signal::hang_up), frame.line(28); }},
    {"terminate_twice_held", [](Frame& frame) { terminate(), frame.line(28); }},
    {"break_held_in_scope",
     [](Frame& frame) {
       quit_on_interrupt();
       {
         const BreakHeld held;
         interrupt();
         frame.line(28);
       }
       say("held");
       frame.line(29);
     }},
};

Program build(const std::string& kind) {
  if (kind == "nameless") return {};
  if (kind == "no_mode") return {.module_name = "lifecycle", .io_modes = kNoIoMode};
  if (kind == "terminal") return {.module_name = "lifecycle", .io_modes = kTerminalMode};
  if (kind == "no_application") return {.module_name = "lifecycle", .io_initialiser = "proginit"};
  if (kind == "wrong_start") return {.module_name = "lifecycle", .start_procedure = "nosuch"};
  return {.module_name = "lifecycle"};
}

}  // namespace

DV_INIT_PROCEDURE(begin) {
  scenario = frame.args.text_or(0, "");
  say("init", frame.args);
  return scenario != "refuse";
}

DV_PROGRAM_PROCEDURE("lifecycle", lifecycle, 1) {
  say("start", frame.args);
  frame.line(27);
  if (kScenarios.contains(scenario)) kScenarios.at(scenario)(frame);
  say("end");
  return {};
}

DV_EXIT_PROCEDURE(finish) {
  say("exit");
  if (scenario == "hang_up_then_terminate" || scenario == "table_terminate_in_exit") {
    terminate(), frame.line(30), say("after");
  }
  if (scenario == "terminate_twice_held") {
    {
      const BreakHeld held;  // a write under way
      terminate(), say("held");
    }
    frame.line(30), say("after");
  }
  if (scenario == "quit_in_exit" || scenario == "table_quit_in_exit") call("__quit");
  return {};
}

}  // namespace dv

int main(int argc, char** argv) {
  return dv::Durvanta_start(argc, argv, dv::build(dv::platform::get_env("LIFECYCLE_BUILD").value_or("")));
}
