// What READ does for objects that can be moved, clicked and destroyed.
#include <gtest/gtest.h>

#include "core/keyboard/keys.h"
#include "core/status.h"
#include "core/util/scope.h"
#include "core/variable/symbols.h"
#include "support/runtime.h"

namespace dv {

// Keeps in `cargo` the column that it was moved to, and is hit wherever the mouse is while it has a caption.
DV_CLASS(_PointedGet, _pointednew) {
  c.parent("_Get")
      .method("move", [](Method& m) { put(m.self, "cargo", m.args[2]); })
      .method("hittest", [](Method& m) -> Value { return get(m.self, "caption").is_text() ? 1 : 0; });
}

// Keeps in `cargo` that it was destroyed.
DV_CLASS(_ErasedGet, _erasednew) {
  c.parent("_Get").method("destroy", [](Method& m) { put(m.self, "cargo", "gone"); });
}

constexpr Ivar kGetEnabled{"getenabled"}, kExitState{"exitstate"};

// A disabled button that cannot be destroyed.
DV_CLASS(_Label, _labelnew) {
  c.exported(kGetEnabled, Type::logical, false).exported(kExitState).method("classname", answers("PUSHBUTTON"));
}

DV_CLASS(_StillMouse, _stillmouse) { c.parent("_Mouse").method("mrow", answers(0)).method("mcol", answers(0)); }

namespace test {
namespace {

Value pointed_get(const char* name) {
  declare_public(std::string_view(name)) = "..";
  return call("_pointednew", 0, 0, Value(), name);
}

TEST(GetAlign, MovesOnlyGroupsAndOnlyInGuiMode) {
  const Value list = make_array();
  for (const char* caption : {"Name:", "Town:", "Street:", "Code:"}) {
    const Value field = list.append(pointed_get("v"));
    put(field, "guicaption", caption);
    put(field, "guicol", call("col2pixel", 10));
  }
  put(list[4], "guialign", false);
  const auto moves = [&list] {
    call("getalign", list);
    return show(array_of(get(list[1], "cargo"), get(list[2], "cargo"), get(list[3], "cargo"), get(list[4], "cargo")));
  };
  EXPECT_EQ(moves(), "{NIL, NIL, NIL, NIL}");
  const ScopedValue gui(vgsRuntimeStatus._GlobAppInit, kGuiMode);
  EXPECT_EQ(moves(), "{16, 16, NIL, NIL}");
}

TEST(Read, AClickGoesToTheObjectThatWasHit) {
  // The standard mouse is a constant, which is never freed: it is put back, and the stand-in freed, at the end.
  DVvar*& slot = symbol_at(intern_symbol("_omouse")).value;
  DVvar* const standard = std::exchange(slot, cpy_var(cre_var(Mode::plain, Type::nil), call("_stillmouse")));
  const ScopeExit put_back([&] { del_var(std::exchange(slot, standard)); });
  const Value list = array_of(pointed_get("a"), pointed_get("b"), pointed_get("c"));
  call("__keyboard", key::left_down, "1", key::page_down);
  call("readmodal", list);
  put(list[3], "caption", "here");
  call("__keyboard", key::left_down, "3", key::page_down);
  call("readmodal", list);
  EXPECT_EQ(show(variable("a") + variable("b") + variable("c")), "\"1...3.\"");
}

TEST(Read, DestroysTheObjectsThatCanBeDestroyed) {
  ErrorLog errors;
  declare_public("a") = "..";
  for (const bool field_first : {true, false}) {
    SCOPED_TRACE(field_first);
    const Value field = call("_erasednew", 0, 0, Value(), "a"), label = call("_labelnew");
    call("__keyboard", key::enter);
    call("readmodal", field_first ? array_of(field, label) : array_of(label, field), true);
    EXPECT_EQ(show(get(field, "cargo")), "\"gone\"");
  }
  for (const auto& entry : errors.entries) ADD_FAILURE() << entry.description;
}

}  // namespace
}  // namespace test
}  // namespace dv
