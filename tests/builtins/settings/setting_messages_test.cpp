// The settings that are carried out by the standard i/o object or the printer object.
#include <gmock/gmock.h>

#include "core/keyboard/key_buffer.h"
#include "core/settings.h"
#include "core/status.h"
#include "support/restore.h"
#include "support/runtime.h"

namespace dv {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> messages;

Value record(Method& m) {
  std::string message(m.name());
  for (Value argument : m.args.from(1)) message += " " + test::show(argument);
  messages.push_back(message);
  return m.args.text_or(2, "") != "unknown";
}

DV_CLASS(_SettingListener, listenernew) {
  for (const char* name : {"setio", "setinput", "resized", "initscreen", "guistart", "guisetmargin"})
    c.method(name, record);
}

class SettingMessages : public ::testing::Test {
 protected:
  SettingMessages() { messages.clear(); }

  Held listener_{call("listenernew")};
  ScopedValue<DVvar*> std_io_{vgsRuntimeStatus._oStdIO, listener_.record()};
};

TEST_F(SettingMessages, SwitchesReachTheIoObject) {
  call("dv_set", "mapping", "file", 1, "surplus");
  call("dv_set", "breakkey");
  call("dv_set", "escdelay", 20);
  call("dv_set", "typeahead", true);
  call("set", Set::input, "off");
  EXPECT_THAT(messages,
              ElementsAre(R"(setio 123 "file" 1)", "setio 127", "setio 122 20", "setio 128 .T.", "setinput .F."));
}

TEST_F(SettingMessages, ATerminalThatCannotStartIsNotSet) {
  test::ErrorLog errors;
  call("dv_set", "setenvir", "TERM", "known", true);
  call("dv_set", "setenvir", "TERM", "unknown", true);
  EXPECT_THAT(messages, ElementsAre(R"(setio 121 "known")", "resized", "initscreen .T.", R"(setio 121 "unknown")"));
  EXPECT_THAT(errors.take(), ElementsAre(320));
  EXPECT_EQ(call("getenv", "TERM").text(), "known");
}

TEST_F(SettingMessages, ThePrinterObjectHearsOnlyInGuiMode) {
  const ScopedValue printer_writable(vgs_assign_ok, true);
  const Held printer(declare_public("_oprinter"));
  const ScopeExit put_back([&] { variable("_oprinter") = printer; });
  variable("_oprinter") = listener_;
  call("set", Set::margin, 1);
  const ScopedValue mode(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  call("set", Set::margin, 2.5);
  call("set", Set::print_gui, true);
  EXPECT_THAT(messages, ElementsAre("guisetmargin 2.5", "guistart"));
}

TEST(TypeAhead, ANewSizeEmptiesTheBuffer) {
  _key_buf.append('a');
  const test::ScopedSet size(Set::typeahead, 1);
  EXPECT_TRUE(_key_buf.append('b'));
  EXPECT_FALSE(_key_buf.append('c'));
}

}  // namespace
}  // namespace dv
