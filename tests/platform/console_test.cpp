#include "platform/console.h"

#include <gmock/gmock.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "platform/file.h"
#include "support/files.h"

namespace dv::platform {
namespace {

// Both ends of a pseudo-terminal, closed when this goes.
struct PseudoTerminal {
  PseudoTerminal() { EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
  ~PseudoTerminal() {
    ::close(slave);
    ::close(master);
  }

  termios modes() const {
    termios modes{};
    EXPECT_EQ(::tcgetattr(slave, &modes), 0);
    return modes;
  }

  int master = -1, slave = -1;
};

TEST(Console, ControlKeysPassOnlyOnATerminalWhichTheAnswerTells) {
  const test::TempFolder folder;
  const auto file = File::open("f", {.access = Access::read_write, .create = true});
  ASSERT_TRUE(file);
  EXPECT_FALSE(pass_control_keys(*file));

  const PseudoTerminal terminal;
  const termios before = terminal.modes();
  ASSERT_TRUE(before.c_iflag & IXON);
  ASSERT_NE(before.c_cc[VSUSP], _POSIX_VDISABLE);
  EXPECT_TRUE(pass_control_keys(Handle(terminal.slave)));
  const termios after = terminal.modes();
  EXPECT_FALSE(after.c_iflag & IXON);
  EXPECT_FALSE(after.c_lflag & IEXTEN);
  EXPECT_TRUE(after.c_lflag & NOFLSH);
  EXPECT_EQ(after.c_cc[VSUSP], _POSIX_VDISABLE);
  EXPECT_EQ(after.c_cc[VQUIT], _POSIX_VDISABLE);
  EXPECT_EQ(after.c_cc[VINTR], before.c_cc[VINTR]);
}

}  // namespace
}  // namespace dv::platform
