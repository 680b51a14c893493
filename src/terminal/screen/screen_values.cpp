#include "terminal/screen/screen_values.h"

#include "core/runtime.h"
#include "core/status.h"

namespace dv {
namespace {

DVvar* hold(DVvar* record, CellWindow window) {
  record->VAR_TYPE = Type::screen;
  record->isNil = 0;
  record->payload.pointer = new CellWindow(std::move(window));
  return record;
}

bool in_terminal_mode(const char* routine) {
  if (!terminal_mode() && develop_mode()) trace("\n** Error: %s is for terminal/Curses only, ignored!\n", routine);
  return terminal_mode();
}

}  // namespace

CellWindow* window_of(Value value) {
  return value.type() == Type::screen ? static_cast<CellWindow*>(value->payload.pointer) : nullptr;
}

Value new_svar(CellWindow window) { return hold(cre_tmpvar(), std::move(window)); }

Value set_svar(Var variable, CellWindow window) {
  if (variable->is_field()) return variable;
  DVvar* const target = release_v_cont(variable, Type::screen);
  return target == vgs_errval ? target : hold(target, std::move(window));
}

Value _DVretwin(const CellWindow& window) { return in_terminal_mode("_DVretwin(win)") ? new_svar(window) : Value(); }

bool _storscw(const CellWindow& window, int parameter, std::initializer_list<int> subscripts) {
  if (!in_terminal_mode("_storscw(win,...)") || parameter < 1 || parameter > current_frame->argc) return false;
  DVvar* target = current_frame->argv[parameter - 1];
  for (int subscript : subscripts) {
    if (target->VAR_TYPE != Type::array && target->VAR_TYPE != Type::object) break;
    if (subscript < 1 || subscript > target->head()->ARR_DIM) return false;
    target = target->head()->ARR_BUFF[subscript - 1];
  }
  return window_of(target) == &window || !set_Svar(Var(target), window).is_error();
}

void cpyscrvar(DVvar* target, Value source) {
  if (const CellWindow* window = window_of(source)) hold(target, *window);
}

void delscrvar(DVvar* variable) {
  if (variable->VAR_TYPE != Type::screen) return;
  delete window_of(variable);
  variable->payload.pointer = nullptr;
  variable->VAR_TYPE = Type::nil;
}

}  // namespace dv
