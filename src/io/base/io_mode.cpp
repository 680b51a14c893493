// The objects of the running i/o mode, and the functions that each mode has a variant of.
#include "io/base/io_mode.h"

#include "core/global_settings.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/text/text.h"

namespace dv {
namespace {

constexpr int kMdiAttribute = 2;  // a bit of the application's `attrib`

struct ModeTexts {
  IoMode mode;
  char class_prefix;
  const char* name;
  const char* environment;
};
constexpr ModeTexts kModes[] = {{kGuiMode, 'G', "GUI", "GUI environment"},
                                {kTerminalMode, 'T', "Terminal", "Terminal environment"},
                                {kBasicMode, 'B', "Basic", "non-GUI and non-terminal environment"}};

Value object_or_nil(Value value) { return value.is_object() ? value : Value(); }

// Empty when there is none.
std::string objection_to(const std::string& class_name) {
  const IoMode running = vgsRuntimeStatus._GlobAppInit;
  if (running == kNoIoMode) return "Cannot instantiate " + class_name + " class;prior App{} or AppWindow{}";
  const char prefix = ascii_upper(class_name[class_name.starts_with('_') ? 1 : 0]);
  for (const ModeTexts& texts : kModes) {
    if (texts.class_prefix == prefix && texts.mode != running) {
      return "The " + class_name + " class can only be;instantiated for " + texts.environment;
    }
  }
  return "";
}

}  // namespace

Value call_variant(const ModeVariants& variants, Args args) {
  const char* name = gui_mode() ? variants.gui : terminal_mode() ? variants.terminal : variants.basic;
  return call_with(std::string_view(name), args);
}

std::span<const std::string_view> terminal_targets() {
  static constexpr std::string_view kTargets[] = {
      "_t_browse",     "_ttbcolumnnew", "_tmemoedit",  "_t_tbrowar",   "_t_tbrowdb",   "_tcheckbox",
      "_tcolornew",    "_tcolorpai",    "_tfontnew",   "_tgetnew",     "_tlistboxn",   "_tcombobox",
      "_tmenuitemnew", "_tpopupnew",    "_ttopbarnew", "_tpromptnew",  "_tpushbutton", "_tradiobutton",
      "_tradiogroup",  "_tstatbari",    "_tstatusba",  "_ttbrowsenew",
  };
  return kTargets;
}

Value public_object(Name name) { return is_declared(name) ? object_or_nil(variable(name)) : Value(); }

bool may_instantiate(std::string_view class_name) {
  constexpr int kBlamedLevel = 2;
  const std::string objection = objection_to(std::string(class_name));
  if (objection.empty()) return true;
  call("_errcaller", Err::illegal_object_class, ErrorKind::run_time, objection, call("procline", kBlamedLevel),
       call("procname", kBlamedLevel));
  return false;
}

// _CHECKINIT(cClassName): whether the class, by the first letter of its name, belongs to the running mode.
DV_BUILTIN(_checkinit) { return may_instantiate(args.text(0)); }

// EXTERN_T(): names the terminal targets and does nothing else; a program links the terminal classes as a whole.
DV_BUILTIN(extern_t) { return {}; }

// APPOBJECT()
DV_BUILTIN(appobject) { return object_or_nil(application()); }

// STDIOOBJECT()
DV_BUILTIN(stdioobject) { return object_or_nil(std_io()); }

// APPIOMODE(): "G", "T" or "B"; "-" before there is an application object.
DV_BUILTIN(appiomode) { return std::string(1, vgsIoModeLetter()); }

// APPCOMPILE(): the mode that the program was built for.
DV_BUILTIN(appcompile) {
  const IoMode linked = vgsRuntimeStatus._GlobAppMode;
  if (linked == kAllIoModes) return "Auto";
  for (const ModeTexts& texts : kModes) {
    if (linked & texts.mode) return texts.name;
  }
  return "-unknown-";
}

// APPMDIMODE()
DV_BUILTIN(appmdimode) {
  return application().is_object() && (get(application(), "attrib").integer_or(0) & kMdiAttribute) != 0;
}

// SETGUICURSOR([nRow], [nCol], [nShape], ...)
DV_BUILTIN(setguicursor) { return forward_to_std_io("setguicursor", args.first(6)); }

// The functions below hand their arguments on to the class function or function of the running i/o mode; one that
// the program lacks raises 308 and answers NIL.

// COLORNEW([nRed | aRgb], [nGreen], [nBlue]): a colour object of the running mode.
DV_BUILTIN(colornew) { return call_variant({"_gcolornew", "_tcolornew", "_bcolornew"}, args); }
// COLORPAIRNEW([oForeground], [oBackground]): a pair of colour objects of the running mode.
DV_BUILTIN(colorpairnew) { return call_variant({"_gcolorpai", "_tcolorpai", "_bcolorpai"}, args); }
// FONTNEW([cName], [nSize], [cAttributes]): a font object of the running mode.
DV_BUILTIN(fontnew) { return call_variant({"_gfontnew", "_tfontnew", "_bfontnew"}, args); }
// GETNEW([nRow], [nColumn], [bVariable], [cName], [cPicture], [cColors], [lPixel]): a Get of the running mode.
DV_BUILTIN(getnew) { return call_variant({"_gGetNew", "_tGetNew", "_bGetNew"}, args); }

// TBROWSENEW([nTop], [nLeft], [nBottom], [nRight]): a browse of the running mode, the whole screen by default, which
// its blocks move through the data.
DV_BUILTIN(tbrowsenew) { return call_variant({"_gTbrowseNew", "_tTbrowseNew", "_bTbrowseNew"}, args); }
// TBCOLUMNNEW(cHeading, bBlock | lArray): a browse column of the running mode; with .T. it shows its own element of
// the current row of an array browse.
DV_BUILTIN(tbcolumnnew) { return call_variant({"_gTbColumnNew", "_tTbColumnNew", "_bTbColumnNew"}, args); }
// TBROWSEDB([nTop], [nLeft], [nBottom], [nRight]): a browse over the current work area.
DV_BUILTIN(tbrowsedb) { return call_variant({"_g_tbrowdb", "_t_tbrowdb", "_b_tbrowdb"}, args); }

// BROWSE([nTop], [nLeft], [nBottom], [nRight], [aColours], [lConfirmAbort], [lAppendWhenEmpty], [xFootSep]): the
// records of the current work area, to move through and edit.
DV_BUILTIN(browse) { return call_variant({"_g_browse", "_t_browse", "_b_browse"}, args); }

// MEMOEDIT([cText], [nTop], [nLeft], [nBottom], [nRight], [lEditMode], [cUserFunction | lShowOnly], [nLineLength],
// [nTabSize], [nTextRow], [nTextColumn], [nWindowRow], [nWindowColumn]): edits the text in a window and answers it.
DV_BUILTIN(memoedit) {
  if (flags.multibyte) vgs_initCharClasses();
  return call_variant({"_gmemoedit", "_tmemoedit", "_bmemoedit"}, args);
}

// MEMOEDITHA(cUdf, nMode, nRow, nCol, lEdit, pWidget): one key of the GUI memo editor. The other modes have no memo
// widget to serve and answer 0. It runs in a frame of its own, by which HELP knows that a memo editor runs.
DV_PROCEDURE(memoeditha) { return gui_mode() ? call_with("_gmemoedha", frame.args) : Value(0); }

// MEMOED_RC_(...): only the GUI editor has a use for it.
DV_BUILTIN(memoed_rc_) {
  if (gui_mode()) call_with("_gmemoedrc", args);
  return {};
}

}  // namespace dv
