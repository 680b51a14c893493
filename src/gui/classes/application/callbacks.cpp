// What the layer calls of the application object.
#include "gui/layer/flat/callbacks.h"

#include "core/runtime.h"
#include "core/startup/quit.h"
#include "core/status.h"
#include "gui/classes/support/native.h"

namespace dv {
namespace {

QFont* application_font(Name property) {
  if (!application().is_a("_gApp")) return nullptr;
  const TemporaryScope temporaries;
  return toolkit_font(get(application(), property));
}

}  // namespace

QFont* toolkit_font(Value font_object) {
  if (!font_object.is_object() || !font_object.is_a("_gFont")) return nullptr;
  Held handle;
  send(font_object, "getinternptr", by_ref(handle));
  return native_pointer<QFont>(handle);
}

QFont* _bb_gappwindow_appQFont() { return application_font("font"); }
QFont* _bb_gappwindow_winQFont() { return application_font("fontwindow"); }

void _bb_gappwindow_closequit() {
  call("__quit");
  vgs_quit();
}

}  // namespace dv
