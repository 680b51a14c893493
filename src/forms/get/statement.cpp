// What @..GET calls: it makes or completes a Get, binds it to its variable and draws it.
#include "builtins/picture/say.h"
#include "builtins/value/introspection.h"
#include "core/area_hooks.h"
#include "core/eval/evaluator.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/text/text.h"
#include "forms/exit_state.h"
#include "forms/get/engine.h"
#include "forms/get/variable.h"
#include "io/base/std_io.h"
#include "io/console/channels.h"

namespace dv {
namespace {

using namespace get_ivar;

namespace arg {
enum : int {
  row,
  column,
  name,
  block,
  picture,
  valid,
  when,
  colors,
  unit,
  caption,
  gui_column,
  gui_caption,
  gui_caption_picture,
  object,
  draw_now,
};
constexpr std::string_view kTypes = "NNCBCBBCLCNCCOL";
}  // namespace arg

bool matches(Value argument, Type expected) {
  if (argument.type() == expected) return true;
  return expected == Type::text ? argument.is_text() : is_numeric_or_logical(expected) && argument.is_numeric();
}

// An access block that reaches the field wherever the selection moves.
Value block_for_field(Value field) {
  WorkArea* const area = field->area;
  const int position = field->symbol;
  const ScopeExit select_again([saved = area_hooks->push(area)] { area_hooks->pop(saved); });
  return call("fieldwblock", call("fieldname", position), area_hooks->number_of(area));
}

// Whether name and subscripts lead to the element that the Get was made for. Working out a subscript may have recorded
// others, as in a[k[1]], and those lead to a neighbour, which may well hold the same value.
bool is_own_element(Get self, Value element) {
  if (element.is_nil()) return false;
  if (const DVvar* bound = bound_variable(self)) return bound == element.record();
  if (self[kSubscript].size() == 0) return false;
  const Value all_but_last = call("aclone", self[kSubscript]);
  all_but_last.resize(all_but_last.size() - 1);
  if (named_element(self[kName], all_but_last)) return false;
  return same_family(element.type(), self[kOriginal].type()) && element == self[kOriginal];
}

class GetStatement {
 public:
  GetStatement(const char* routine, Args args) : routine_(routine), args_(args) {}

  Value run(Name class_function) {
    if (!arguments_are_usable()) return {};
    call("setpos", args_[arg::row], args_[arg::column], args_[arg::unit]);
    const Value object = args_[arg::object].is_object() ? completed(args_[arg::object]) : created(class_function);
    if (!object.is_object()) return {};

    const Get self(object);
    if (!bind(self)) return {};
    take_clauses(self);
    if (exchange_variable(self).is_nil()) {
      vgs_rte(Err::developer_warning, format("%s: GET variable '%s' is NIL or;not of singular type - disabled",
                                             routine_, args_[arg::name].string().c_str()));
      self[kEnabled] = false;
    } else {
      draw(self);
    }
    return self;
  }

 private:
  bool arguments_are_usable() const {
    if (args_.count() <= arg::name) {
      vgs_rte(Err::too_few_args, format("%s: at least 3 arguments required", routine_));
      return false;
    }
    for (int i = 0; i < std::min<int>(args_.count(), arg::kTypes.size()); ++i) {
      if ((i > arg::block && !args_.has(i)) || matches(args_[i], static_cast<Type>(arg::kTypes[i]))) continue;
      vgs_rte(Err::illegal_type, format("%s illegal %dth Argument,;type should be '%c' but is '%c'", routine_, i + 1,
                                        arg::kTypes[i], letter(args_[i].type())));
      return false;
    }
    return true;
  }

  Value created(Name class_function) const {
    return call(class_function, args_[arg::row], args_[arg::column], Value(), args_[arg::name], args_[arg::picture],
                args_[arg::colors], args_[arg::unit]);
  }

  // What the object has already is left alone.
  Value completed(Value object) const {
    if (!object.is_a("_get")) {
      vgs_rte(Err::illegal_type, format("%s illegal %dth argument, object not 'Get' but of class '%s'", routine_,
                                        arg::object + 1, vgsObjClassName(object).c_str()));
      return {};
    }
    if (get(object, "row").is_empty()) send(object, "row", args_[arg::row], args_[arg::unit]);
    if (get(object, "col").is_empty()) send(object, "col", args_[arg::column], args_[arg::unit]);
    if (object[kName].is_empty()) object[kName] = args_[arg::name];
    if (get(object, "picture").is_empty()) put(object, "picture", args_[arg::picture]);
    if (object[kColors].is_empty() && args_.is_text(arg::colors)) object[kColors] = args_[arg::colors];
    return snapshot(object);
  }

  // The variable itself, where the block or the evaluator yields it. Its subscripts are left in `__subscarr`.
  Value find_variable() const {
    call("__subscarr", true);
    const ScopeExit stop_recording([] { call("__subscarr", false); });
    return args_.has(arg::block) ? eval_with(args_[arg::block], {}) : Value(exp_eval(args_[arg::name].string()));
  }

  // False when the variable is undefined.
  bool bind(Get self) const {
    const Value found = find_variable();
    if (found.is_error() || found->VAR_STYPE == Mode::undeclared) return false;
    self[kOriginal] = found;
    self[kHasFocus] = false;
    self.force(kType, std::string(1, letter(found.type())));
    self[kVariableMode] = std::string(1, letter(found->VAR_STYPE));
    bind_variable(self, found);
    DV_TRACE(kTraceGet, "%s(%d): addr.variable=%p _var_ptr=%p links=%d %s\n", routine_, __LINE__, found.record(),
             self[kBinding].record(), found->VAR_LINKS, vgsCallstack());

    const Value subscripts = variable("__subscarr");
    self.force(kSubscript, subscripts.size() > 0 ? subscripts : Value());
    const Value accessor = found->is_field() ? block_for_field(found) : args_[arg::block];
    if (accessor.is_block()) self[kBlock] = self[kStatementBlock] = accessor;
    settle_name(self);
    return true;
  }

  // An element is reached by name and subscripts, since those in its block may change before the READ. The block stays
  // only where the name does not lead to the element, as with a LOCAL array.
  void settle_name(Get self) const {
    const std::string written(trimmed(self.text_of(kName)));
    self[kName] = right_trimmed(std::string_view(written).substr(0, written.find('[')));
    const Value element = is_one_of('[', written) ? named_element(self[kName], self[kSubscript]) : nullptr;
    if (is_own_element(self, element)) {
      self[kBlock] = self[kStatementBlock] = Value();
      bind_variable(self, element);
      DV_TRACE(kTraceGet, "%s(%d): INST_BLOCK and INST__BLOCK_GET set to NIL %s\n", routine_, __LINE__, vgsCallstack());
    } else {
      DV_TRACE(kTraceGet, "%s(%d): INST_BLOCK=%p (%c) %s\n", routine_, __LINE__, self[kBlock].record(),
               letter(self[kBlock].type()), vgsCallstack());
    }
  }

  void take_clauses(Get self) const {
    constexpr std::pair<int, Ivar> kStoredAsGiven[] = {{arg::valid, kValid},
                                                       {arg::when, kWhen},
                                                       {arg::caption, kCaption},
                                                       {arg::gui_caption, kGuiCaption},
                                                       {arg::gui_caption_picture, kGuiCaptionPicture}};
    for (const auto& [position, member] : kStoredAsGiven) {
      if (args_.has(position)) self[member] = args_[position];
    }
    if (args_.text_or(arg::colors, "").empty()) self[kColors] = call("setcol2get");
    if (args_.has(arg::gui_column)) self[kGuiColumn] = call("iosetcolpi", args_[arg::gui_column], 0, args_[arg::unit]);
    self.force(kExitState, ExitState::stay);
  }

  void draw(Get self) const {
    const ScopedValue mode(sgflag, FormatMode::plain);
    const double left_edge = self.column();
    if (flags.delimiters) self[kColumn] = left_edge + 1;
    const bool delimited = flags.delimiters && !gui_mode();
    const bool asked = args_.count() <= arg::draw_now || args_[arg::draw_now].is_true();
    if (asked || (delimited && terminal_mode())) send(self, "display");
    if (!delimited) return;

    const double right_edge = terminal_mode() ? last_get_end_column : std_io()[stdio::kColumn].number_or(0);
    const auto visible = [](unsigned char c) { return c < ' ' ? ':' : static_cast<char>(c); };
    yx_out_chr(self.row(), left_edge, visible(settings.delimchars[0]));
    yx_out_chr(self.row(), right_edge, visible(settings.delimchars[1]));
  }

  const char* const routine_;
  const Args args_;
};

}  // namespace

// _DVGET_(nRow, nColumn, cName, [bVariable], [cPicture], [bValid], [bWhen], [cColors], [xUnit], [cCaption],
// [nGuiColumn], [cGuiCaption], [cGuiCaptionPicture], [oGet], [lDraw]): a Get of the running i/o mode, or NIL.
DV_BUILTIN(_dvget_) { return GetStatement("_DvGet_()", args).run("getnew"); }

// _TDVGET_(...): the same with a terminal Get.
DV_BUILTIN(_tdvget_) { return GetStatement("_tDvGet_()", args).run("_tgetnew"); }

}  // namespace dv
