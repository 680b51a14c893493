#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/print_queue.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "support/child.h"
#include "support/fake_lp.h"
#include "support/files.h"

namespace dv::platform {
namespace {

TEST(Process, PassesArgumentsUntouchedByAnyShell) {
  auto process = Process::start({.arguments = {"printf", "[%s]", "a b", "$HOME;x"}, .output = Redirect::pipe});
  ASSERT_TRUE(process);
  EXPECT_EQ(*process->output().read_to_end(), "[a b][$HOME;x]");
  EXPECT_EQ(*process->wait(), 0);
}

TEST(Process, TellsHowItEnded) {
  vgs_initPlatform();
  EXPECT_EQ(*run(shell_command("exit 3")), 3);
  EXPECT_EQ(*run(shell_command("kill -PIPE $$")), kSignalExitBase + SIGPIPE) << "ignored here, but not in a child";
  EXPECT_EQ(run({{"no-such-program"}}).error(), ENOENT);
}

// The handlers run last first, and the exit code stays.
TEST(Process, AnImmediateExitRunsItsHandlers) {
  const auto outcome = test::run_in_child([] {
    static const auto say = [](const char* text) { (void)!::write(STDERR_FILENO, text, 1); };
    EXPECT_TRUE(at_immediate_exit([] { say("a"); }));
    EXPECT_TRUE(at_immediate_exit([] { say("b"); }));
    exit_immediately(7);
    return 0;
  });
  EXPECT_EQ(outcome.exit_code, 7);
  EXPECT_EQ(outcome.err, "ba");
}

TEST(Process, AForkedChildKnowsItsOwnNumber) {
  const int parent = process_id();
  EXPECT_EQ(parent, ::getpid());
  const auto outcome =
      test::run_in_child([parent] { return process_id() == ::getpid() && ::getpid() != parent ? 0 : 1; });
  EXPECT_EQ(outcome.exit_code, 0);
}

TEST(Process, ADroppedChildIsReaped) {
  const std::string entry = "/proc/" + std::to_string(Process::start({{"true"}})->id());
  const std::int64_t deadline = steady_ms() + test::kDefaultTimeoutMs;
  for (; test::file_exists(entry) && steady_ms() < deadline; sleep_ms(1)) reap_children();
  EXPECT_FALSE(test::file_exists(entry));
}

TEST(Stream, ClosingReportsLostOutput) {
  auto stream = Stream::open("/dev/full", StreamMode::replace);
  ASSERT_TRUE(stream);
  ASSERT_TRUE(stream->write("text"));
  flush_all_streams();
  EXPECT_FALSE(stream->close());
}

TEST(PrintQueue, HandsJobsAndPrinterPortsToLp) {
  const test::TempFolder folder;
  const test::FakeLp lp;
  EXPECT_TRUE(print({.printer = "hall", .title = "a; b"}, "page\f"));
  EXPECT_TRUE(open_device("LPT2:")->write("raw"));
  EXPECT_EQ(lp.jobs(), (std::vector<test::FakeLp::Job>{{"[-d][hall][-t][a; b]", "page\f"}, {"[-o][raw]", "raw"}}));

  const test::FakeLp failing(1);
  EXPECT_EQ(print({}, "x").error(), EIO);
  set_env("PATH", folder.path());
  EXPECT_EQ(print({}, "x").error(), ENOENT);
}

TEST(Console, ReadsPipedInputByteByByteUpToItsEnd) {
  const auto echo = [] {
    while (const auto byte = read_byte(kStandardInput)) (void)kStandardOutput.write(&*byte, 1);
    return wait_for_input(kStandardInput, kForever) == Readiness::ready ? 0 : 1;
  };
  const auto outcome = test::run_in_child(echo, {.input = "a\xff\n"});
  EXPECT_EQ(outcome.out, "a\xff\n");
  EXPECT_EQ(outcome.exit_code, 0);
}

TEST(Signals, HandlersCanBeSwappedAndRestored) {
  static volatile std::sig_atomic_t arrived = 0;
  const SignalHandler note = [](Signal) { arrived = 1; };
  on_signal(Signal::user1, note);
  EXPECT_EQ(on_signal(Signal::user1, ignore_signal), note);
  raise_signal(Signal::user1);
  EXPECT_EQ(arrived, 0);
  on_signal(Signal::user1, note);
  raise_signal(Signal::user1);
  EXPECT_EQ(arrived, 1);
}

TEST(Signals, AStopGivesTheTerminalBackAndTheHandlerReturnsOnceContinued) {
  test::Child child([] {
    ::setpgid(0, 0);  // a stop signal is dropped in a process group that no shell could continue
    set_terminal_farewell("farewell");
    on_signal(Signal::terminal_stop, stop_process);
    raise_signal(Signal::terminal_stop);
    const bool told_once = continued_since_stop() && !continued_since_stop();
    return told_once && on_signal(Signal::terminal_stop, nullptr) == stop_process ? 0 : 1;
  });
  int status = 0;
  ASSERT_EQ(::waitpid(child.id(), &status, WUNTRACED), child.id());
  EXPECT_TRUE(WIFSTOPPED(status));
  child.send_signal(SIGCONT);
  const auto outcome = child.wait();
  EXPECT_EQ(outcome.out, "farewell");
  EXPECT_EQ(outcome.exit_code, 0);
}

int recurse(int depth) {
  volatile char ballast[1024] = {};
  return depth < 0 ? 0 : recurse(depth + 1) + ballast[0];
}

TEST(Signals, AFaultHandlerSurvivesAStackOverflow) {
  const auto outcome = test::run_in_child([] {
    on_fault(Signal::segmentation, [](const Fault&) { (void)kStandardError.write("reported"); });
    return recurse(0);
  });
  EXPECT_EQ(outcome.err, "reported");
  EXPECT_EQ(outcome.signal, SIGSEGV);
}

TEST(Signals, ProbesMemoryWithoutFaulting) {
  const char byte = 0;
  EXPECT_TRUE(is_readable(&byte));
  EXPECT_FALSE(is_readable(reinterpret_cast<const void*>(16)));
}

}  // namespace
}  // namespace dv::platform
