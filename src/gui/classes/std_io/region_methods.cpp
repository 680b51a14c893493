// The class `_gStdIO`: saved screens. A saved screen is a value of type S that names a saved region of a screen
// window; the values that share a region count as its links, and the last one to go removes it.
#include "core/value/lifetime.h"
#include "gui/classes/std_io/gui_std_io.h"
#include "gui/layer/flat/screen.h"

namespace dv::gui_io {
namespace {

using namespace stdio;

using SavedScreen = SavedScreenRef;

SavedScreen* saved_of(Value value) {
  return value.type() == Type::screen ? static_cast<SavedScreen*>(value->payload.pointer) : nullptr;
}

DVvar* hold(DVvar* record, SavedScreen saved) {
  record->VAR_TYPE = Type::screen;
  record->isNil = 0;
  record->payload.pointer = new SavedScreen(saved);
  return record;
}

// A rectangle of cells, or the whole screen; -1 when it cannot be saved.
Value save(double top, double left, double bottom, double right) {
  const Pixel from = pixel_of(top, left), to = pixel_of(bottom + 1, right + 1);
  const int window = DVGUICurrentWindowId();
  const int region = DVGUISaveScreenRegion(window, from.x, from.y, to.x - from.x, to.y - from.y, 1);
  if (region < 0) return {};
  return hold(cre_tmpvar(), {window, region});
}

double number_or(Value value, double fallback) { return value.is_numeric() ? value.number() : fallback; }

// savescr([nTop], [nLeft], [nBottom], [nRight]); or SAVE SCREEN, as savescr([lKeep]).
Value savescr(Method& m) {
  const Args args = m.args.from(1);
  const bool whole = args.count() == 0 || (args.count() == 1 && args[0].is_logical());
  if (!whole) {
    return save(number_or(args[0], 0), number_or(args[1], 0), number_or(args[2], m.self[kMaxRow].number_or(0)),
                number_or(args[3], m.self[kMaxColumn].number_or(0)));
  }
  const Value saved = save(0, 0, m.self[kMaxRow].number_or(0), m.self[kMaxColumn].number_or(0));
  if (args.logical_or(0, false)) m.self[kSavedScreen] = saved;
  return saved;
}

bool restore(Value value, Args corners) {
  const SavedScreen* saved = saved_of(value);
  if (!saved) return false;
  if (corners.count() < 2 || !corners[0].is_numeric() || !corners[1].is_numeric()) {
    return DVGUIRestoreScreenRegion(saved->window_id, saved->region_id);
  }
  const Pixel from = pixel_of(corners.number(0), corners.number(1));
  const Pixel to = pixel_of(number_or(corners[2], corners.number(0)) + 1, number_or(corners[3], corners.number(1)) + 1);
  return DVGUIRestoreScreenRegionTo(saved->window_id, saved->region_id, from.x, from.y, to.x - from.x, to.y - from.y);
}

// restscr(nTop, nLeft, nBottom, nRight, screen), restscr(screen), or RESTORE SCREEN as restscr().
Value restscr(Method& m) {
  const Args args = m.args.from(1).first(5);
  if (args.count() >= 5) return restore(args[4], args.first(4));
  if (args.count() >= 1 && saved_of(args[0])) return restore(args[0], {});
  return restore(m.self[kSavedScreen], {});
}

// The runtime sends these two while it copies or releases a value, so they must not copy their arguments.
Value copy_screen_value(Args args) {
  if (const SavedScreen* saved = saved_of(args[2])) {
    hold(args[1], *saved);
    DVGUIsavedRegionLinks(saved->window_id, saved->region_id, +1);
  }
  return {};
}

Value delete_screen_value(Args args) {
  DVvar* variable = args[1];
  SavedScreen* saved = saved_of(variable);
  if (!saved) return {};
  const int links = DVGUIsavedRegionLinks(saved->window_id, saved->region_id, 0);
  DVGUIsavedRegionLinks(saved->window_id, saved->region_id, -1);
  if (links <= 1) DVGUIRemoveSavedScreenRegion(saved->window_id, saved->region_id);
  delete saved;
  variable->payload.pointer = nullptr;
  variable->VAR_TYPE = Type::nil;
  return {};
}

}  // namespace

std::optional<SavedScreenRef> saved_screen_of(Value value) {
  const SavedScreen* saved = saved_of(value);
  return saved ? std::optional<SavedScreenRef>(*saved) : std::nullopt;
}

Value saved_screen_value(SavedScreenRef saved) { return hold(cre_tmpvar(), saved); }

void add_region_methods(Class& c) {
  c.method("savescr", savescr, 5)
      .method("restscr", restscr, 6)
      .method("cpyscrvar", copy_screen_value, 2)
      .method("delscrvar", delete_screen_value, 1);
}

}  // namespace dv::gui_io
