#include "forms/controls/control_members.h"

#include "core/text/text.h"
#include "forms/get/variable.h"

namespace dv::control {
namespace {

constexpr Ivar kExitState{"exitstate"};

void evaluate_focus_block(Value control, const FocusPlaces& places, bool focused) {
  const Value block = snapshot(places.block.in(control));
  if (block.is_nil()) return;
  places.order == FocusBlockOrder::object_first ? eval(block, control, focused) : eval(block, focused, control);
}

void extend(Value control, Place near, Place far, Value extent) {
  if (!near.in(control).is_nil()) far.in(control) = near.in(control).number() + extent.number_or(0);
}

}  // namespace

void ensure_class_data(Value control, int size) {
  Var data = control[kClassData];
  if (data.size() < size) data = make_array(size);
}

Value frame_setting(int setting, std::string_view frame) { return call("_globsetti", setting, frame, "CU"); }

bool has_object_form(const Args& args) {
  constexpr int kObjectFormArguments = 4;
  const auto object_or_nil = [](Value v) { return v.is_object() || v.is_nil(); };
  return args.count() - 1 >= kObjectFormArguments && object_or_nil(args[1]) &&
         (args[2].is_numeric() || args[2].is_nil()) && args[3].is_object() && args[4].is_object();
}

bool refuse_object(std::string_view class_text, int argument, Value object, const char* wanted) {
  const std::string name(call("isobjclass", object)[1].text_or(""));
  vgs_rte(Err::developer_warning, std::string(class_text) + "{..} par" + std::to_string(argument) + " object '" + name +
                                      "'; is not of " + wanted + " class, ignored");
  return false;
}

bool take_object_form(Method& m, std::string_view class_text, const ObjectFormPlaces& places) {
  const Value self = m.self, point = m.args[3], extent = m.args[4];
  places.in_pixel.in(self) = true;
  if (m.args[1].is_object()) places.owner.in(self) = m.args[1];
  if (m.args.number_or(2, 0) > 0) places.id.in(self) = m.args[2];
  bool taken = true;
  if (call("isobjclass", point, "POINT").is_true()) {
    places.top.in(self) = get(point, "y");
    places.left.in(self) = get(point, "x");
  } else {
    taken = refuse_object(class_text, 3, point, "Point");
  }
  if (call("isobjclass", extent, "DIMENSION").is_true()) {
    extend(self, places.left, places.right, get(extent, "width"));
    extend(self, places.top, places.bottom, get(extent, "height"));
  } else {
    taken = refuse_object(class_text, 4, extent, "Dimension");
  }
  if (m.args.is_text(5)) places.caption.in(self) = m.args[5];
  return taken;
}

void add_read_members(Class& c) {
  for (const Ivar any :
       {Ivar("_var_ptr"), Ivar("block"), Ivar("cargo"), Ivar("errvalbloc"), Ivar("getenabled"), Ivar("getskip"),
        Ivar("guialign"), Ivar("guicappict"), Ivar("guicaption"), Ivar("guicol"), Ivar("keypress"), Ivar("onclickact"),
        Ivar("onclickkey"), Ivar("postblock"), Ivar("preblock"), Ivar("reader")}) {
    c.exported(any);
  }
  c.exported(kExitState, Type::integer, static_cast<int>(ExitState::unread))
      .exported(Ivar("name"), Type::text, "")
      .exported(Ivar("subscript"), Type::array);
}

void add_management(Class& c, Body init) {
  constexpr int kClassText = 1;
  add_read_members(c);
  c.variable(kClassData)
      .method("init", std::move(init), 5)
      .method("axit", [](Method& m) { return trace_axit(m.self), Value(); })
      .method("destroy", [](Method& m) { return send(m.self, "axit"); })
      .method("classname",
              [](Method& m) { return upper_case(m.self[kClassData][kClassText].text_or("")).substr(0, 10); });
}

bool is_read_by_read(Value control) {
  const Value state = control[kExitState];
  return state.is_numeric() && state.number() >= static_cast<int>(ExitState::executing);
}

bool take_focus(Value control, const FocusPlaces& places) {
  if (places.has_focus.in(control).is_true()) return false;
  const bool resets = places.marks_not_left && is_read_by_read(control);
  places.has_focus.in(control) = true;
  evaluate_focus_block(control, places, true);
  if (resets) control[kExitState] = static_cast<int>(ExitState::stay);
  return true;
}

bool give_up_focus(Value control, const FocusPlaces& places) {
  if (!places.has_focus.in(control).is_true()) return false;
  places.has_focus.in(control) = false;
  evaluate_focus_block(control, places, false);
  return true;
}

Value variable_value(Value control) { return exchange_variable(control); }

bool store_in_variable(Value control, Value value) {
  if (!exchange_variable(control, value).is_nil()) return true;
  vgs_rte(Err::argument_type, "GET variable not of supported type, cannot set");
  return false;
}

Value value_into_variable(Method& m) {
  store_in_variable(m.self, get(m.self, "value"));
  return {};
}

void trace_with_stack(const char* text) { DV_TRACE(kTraceObjects, "%s%s\n", text, vgsCallstack()); }

void trace_axit(Value control) {
  DV_TRACE(kTraceObjects, "=> Axit() self=%p links=%d ARR_LINKS=%d %s\n", static_cast<const void*>(control.record()),
           static_cast<int>(control->VAR_LINKS), static_cast<int>(control->head()->ARR_LINKS), vgsCallstack());
}

}  // namespace dv::control
