// Making the message box of the running i/o mode, and showing one in a single call.
#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/startup/console.h"
#include "io/base/io_mode.h"
#include "io/console/channels.h"

namespace dv {
namespace {

struct BoxKind {
  const char* name;
  ModeVariants variants;
  int arguments;
  int text_argument;
};
constexpr BoxKind kMessageBox{"MessageBox", {"_gmessageb", "_tmessageb", "_bmessageb"}, 8, 0};
constexpr BoxKind kTextBox{"TextBox", {"_gtextboxn", "_ttextboxn", "_btextboxn"}, 3, 2};
constexpr BoxKind kErrorBox{"ErrorBox", {"_gerrorbox", "_terrorbox", "_berrorbox"}, 2, 1};
constexpr BoxKind kInfoBox{"InfoBox", {"_ginfoboxn", "_tinfoboxn", "_binfoboxn"}, 3, 2};
constexpr BoxKind kWarningBox{"WarningBox", {"_gwarningb", "_twarningb", "_bwarningb"}, 3, 2};

// Before an i/o mode runs there can be no box, so the text goes to the console.
Value new_box(const BoxKind& kind, Args args) {
  if (vgsRuntimeStatus._GlobAppInit != kNoIoMode) return call_variant(kind.variants, args.first(kind.arguments));
  _raw_printn(format("*** WARNING *** %s/%d", call("procname", 0).string().c_str(), call("procline", 0).integer_or(0)));
  _raw_printn(format("*** Unknown i/o type in %s{}", kind.name));
  if (const Value text = args[kind.text_argument]; !text.is_empty()) _raw_printn("--> " + display_text(text));
  _raw_printn();
  pause_for_reader(kShortPause);
  return {};
}

// The parameters (cText, [cCaption], [nTimeout]) of a one-call function.
struct Request {
  explicit Request(Frame& frame)
      : text(frame.param(0, Type::text)), caption(frame.optional_param(1, Type::text)), timeout(frame.args[2]) {}

  Value show(Value box, std::optional<gset::Id> frame_setting = std::nullopt) const {
    if (!box.is_object()) return {};
    if (frame_setting) put(box, "hotbox", vgsGlobSettingC(*frame_setting, get(box, "hotbox").string()));
    if (vgsGlobSettingL(gset::boxes_movable, false) && !get(box, "movekeysav").is_true()) {
      put(box, "movekeys", vgsGlobSettingA(gset::box_move_keys));
    }
    if (timeout.number_or(-1) >= 0) put(box, "timeout", timeout);
    return send(box, "show");
  }

  Value text, caption, timeout;
};

}  // namespace

// MESSAGEBOX([cText], [nType], [xButtons], , [cCaption], ...)
DV_BUILTIN(messagebox) { return new_box(kMessageBox, args); }

// TEXTBOXNEW([oOwner], [cCaption], [cText])
DV_BUILTIN(textboxnew) { return new_box(kTextBox, args); }
// INFOBOXNEW([oOwner], [cCaption], [cText])
DV_BUILTIN(infoboxnew) { return new_box(kInfoBox, args); }
// WARNINGBOXNEW([oOwner], [cCaption], [cText])
DV_BUILTIN(warningboxnew) { return new_box(kWarningBox, args); }
// ERRORBOXNEW([oOwner], [cText])
DV_BUILTIN(errorboxnew) { return new_box(kErrorBox, args); }

// ERRBOX(cText, [cCaption], [nTimeout]): shows the box and answers the choice.
DV_PROCEDURE(errbox) {
  const Request request(frame);
  const Value box = call("errorboxnew", Value(), request.text);
  if (box.is_object() && !request.caption.is_empty()) put(box, "caption", request.caption);
  return request.show(box, gset::error_box_frame);
}

// INFOBOX(cText, [cCaption], [nTimeout])
DV_PROCEDURE(infobox) {
  const Request request(frame);
  return request.show(call("infoboxnew", Value(), request.caption, request.text), gset::info_box_frame);
}

// TEXTBOX(cText, [cCaption], [nTimeout])
DV_PROCEDURE(textbox) {
  const Request request(frame);
  return request.show(call("textboxnew", Value(), request.caption, request.text), gset::text_box_frame);
}

// WARNBOX(cText, [cCaption], [nTimeout])
DV_PROCEDURE(warnbox) {
  const Request request(frame);
  return request.show(call("warningboxnew", Value(), request.caption, request.text));
}

}  // namespace dv
