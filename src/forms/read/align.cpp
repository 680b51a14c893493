// In GUI mode captions of equal length differ in width, so Gets that were meant to stand in one column do not.
#include <map>

#include "builtins/picture/picture.h"
#include "core/status.h"
#include "forms/read/state.h"

namespace dv {
namespace {

constexpr int kGap = 1;  // columns between the widest caption and the Gets

struct Group {
  std::vector<std::pair<Value, double>> objects;  // with the columns of their captions
  double widest = 0;
};

// By the column in which the objects would start on a character screen.
std::map<double, Group> captioned_groups(Value list) {
  std::map<double, Group> groups;
  for (const Value element : list.elements()) {
    const Value object = snapshot(element);
    if (!is_enabled(object) || !get(object, "guialign").logical_or(true)) continue;
    const Value pixel = get(object, "guicol"), text = get(object, "guicaption"), picture = get(object, "guicappict");
    if (!pixel.is_numeric() || !text.is_text()) continue;

    const std::string caption = picture.is_text() ? transformed(text, picture.string()) : text.string();
    const double column = call("pixel2col", pixel).number_or(0);
    Group& group = groups[column + static_cast<double>(caption.size() + kGap)];
    group.objects.emplace_back(object, column);
    group.widest = std::max(group.widest, call("strlen2col", caption).number_or(0));
  }
  return groups;
}

}  // namespace

// GETALIGN([aGetList]): moves each such group of objects behind its widest caption.
DV_PROCEDURE(getalign) {
  if (!gui_mode()) return {};
  for (const auto& [start, group] : captioned_groups(frame.args.has(0) ? frame.args[0] : public_get_list())) {
    if (start < 0 || group.objects.size() < 2 || group.widest <= 0) continue;
    for (const auto& [object, column] : group.objects)
      send(object, "move", Value(), column + group.widest + kGap, false);
  }
  return {};
}

}  // namespace dv
