// The class `_Get`: the focus, and the traffic between the buffer and the variable.
#include "core/settings.h"
#include "forms/exit_state.h"
#include "forms/get/engine.h"
#include "forms/get/variable.h"
#include "io/console/device.h"

namespace dv {
namespace {

using namespace get_ivar;

void warn_developer(const char* text) {
  if (develop_mode()) vgs_rte(Err::developer_warning, text);
}

bool require_focus(Get self, const char* warning) {
  if (!self.is(kHasFocus)) warn_developer(warning);
  return self.is(kHasFocus);
}

// A trace shows nothing of a password, not even its length.
std::string traced_buffer(Get self) { return self.is(kPassword) ? "***" : self.text_of(kBuffer); }

void cursor_to_start(Get self) { dvi_setcursor(self.row(), self.column(), kUnitNone); }

// What was edited has the variable's own type, and may go into a protected one.
void write_back(Get self, Value value, const char* caller) {
  const ScopedValue unprotected(vgs_assign_ok, true);
  dvi_g_putvalue(self, value, caller);
}

void set_focus(Get self) {
  constexpr const char* kCaller = "get:SetFocus()";
  DV_TRACE(kTraceGet, "_get:SetFocus() Buffer=[%s] %s\n", traced_buffer(self).c_str(), vgsCallstack());
  const bool ready = dvi_g_check_object(self, Occasion::focus) && dvi_g_init_object(self, Occasion::focus, kCaller);
  self[kHasFocus] = ready;
  self.force(kExitState, ready ? ExitState::stay : ExitState::refused);
  self[kMinus] = false;
  dvi_g_display(self, Showing::buffer, kCaller);
  dvi_g_set1steditable(self);
}

void kill_focus(Get self) {
  dvi_g_display(self, Showing::variable, "get:KillFofus()");
  self[kHasFocus] = false;
}

void assign(Get self) {
  constexpr const char* kCaller = "get:Assign()";
  if (!require_focus(self, "get:Assign() only with active focus, ignored.")) return;
  if (const Value value = block2var(self); !value.is_nil()) write_back(self, value, kCaller);
  const bool unreachable = develop_mode() && !dvi_g_getvalue(self, kCaller);
  DV_TRACE(kTraceGet, "_get:Assign() %s fehler=%d Buffer=[%s] \n", vgsCallstack(), unreachable,
           traced_buffer(self).c_str());
}

void reset(Get self) {
  constexpr const char* kCaller = "get:Reset()";
  if (!require_focus(self, "get:reset() only with active 'focus', ignored.")) return;
  const bool ready = dvi_g_check_object(self, Occasion::reset) && dvi_g_init_object(self, Occasion::reset, kCaller);
  dvi_g_display(self, Showing::current, kCaller);
  cursor_to_start(self);
  DV_TRACE(kTraceGet, "_get:Reset() %s ok=%d Buffer=[%s] \n", vgsCallstack(), ready, traced_buffer(self).c_str());
}

void undo(Get self) {
  constexpr const char* kCaller = "get:Undo()";
  if (!require_focus(self, "get:undo() only with active 'focus', ignored.")) return;
  write_back(self, snapshot(self[kOriginal]), kCaller);
  dvi_g_init_object(self, Occasion::reset, kCaller);
  dvi_g_display(self, Showing::buffer, kCaller);
  cursor_to_start(self);
  self[kMinus] = false;
}

void update_buffer(Get self) {
  constexpr const char* kCaller = "get:UpdateBuffer()";
  if (require_focus(self, "get:UpdateBuffer() only with active 'focus', ignored.")) {
    dvi_g_init_object(self, Occasion::reset, kCaller);
  }
  dvi_g_display(self, Showing::current, kCaller);
  dvi_g_setcursor(self);
}

Value untransform(Method& m) {
  const Get self(m.self);
  return require_focus(self, "get:UnTransForm() without 'focus', ignored.") ? block2var(self) : Value();
}

Value variable_value(Method& m) { return dvi_g_getvalue(Get(m.self), "get:VarGet()").value_or(Value()); }

// varput(xValue): the value that the variable had.
Value replace_value(Method& m) {
  constexpr const char* kCaller = "get:VarPut()";
  if (m.args.count() < 2) {
    warn_developer("get:VarPut(newValue) needs parameter, ignored.");
    return develop_mode() ? vgs_nil : vgs_empty_str;
  }
  const Get self(m.self);
  const Value wanted = snapshot(m.args[1]);
  const std::optional<Value> before = dvi_g_getvalue(self, kCaller);
  if (!before || !dvi_g_putvalue(self, wanted, "get:VarPut(value)")) return {};
  const std::optional<Value> after = dvi_g_getvalue(self, kCaller);
  if (!after) return {};
  if (same_family(after->type(), wanted.type()) && *after != wanted) {
    warn_developer("get:VarPut() Target variable remains unchanged !");
  }
  return *before;
}

// colordisp(cColors)
void display_in_colors(Method& m) {
  if (m.args.text_or(1, "").empty()) return warn_developer("get:ColorDisp(color) needs parameter, ignored.");
  const Get self(m.self);
  self.force(kColors, m.args[1]);
  dvi_g_selected_color(self);
  dvi_g_display(self, Showing::current, "get:ColorDisplay()");
  if (self.is(kHasFocus)) dvi_g_setcursor(self);
}

}  // namespace

void add_focus_methods(Class& c) {
  c.method("setfocus", get_method<set_focus>)
      .method("killfocus", get_method<kill_focus>)
      .method("assign", get_method<assign>)
      .method("reset", get_method<reset>)
      .method("undo", get_method<undo>)
      .method("updatebuffer", get_method<update_buffer>)
      .method("updatebuff", get_method<update_buffer>)
      .method("untransform", untransform)
      .method("untransfor", untransform)
      .method("varget", variable_value)
      .method("varput", replace_value, 1)
      .method("colordisp", display_in_colors, 1);
}

}  // namespace dv
