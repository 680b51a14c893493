// `_StatBarItem`: one field of the status bar. What alters its looks marks it as changed, until a subclass draws it.
#include "core/language/language.h"
#include "core/runtime.h"
#include "io/base/font.h"
#include "io/base/members.h"
#include "io/base/status_bar.h"
#include "io/console/positions.h"

namespace dv {
namespace {

using namespace status_item;

constexpr int kFirstStyle = 1, kDefaultStyle = 2, kLastStyle = 3;
constexpr int kDefaultClockSeconds = 3;

// init([nType], [cData], [cName], [nColumn], [nWidth], [xUnit])
void init(Method& m) {
  const Value item = m.self, unit = m.args[6];
  const int asked = m.args.integer_or(1, kUserItem);
  const int type = asked >= kUserItem && asked <= kLastItemType ? asked : kUserItem;
  item[kClassData] = make_array(kSize);
  for (const Place place : {kId, kColumn, kWidth, kExpiry, kStretch}) place.in(item) = 0;
  kTag.in(item) = "StatusBarItem";
  kType.in(item) = type;
  kData.in(item) = m.args.text_or(2, "");
  kName.in(item) = national_upper(m.args.text_or(3, ""));
  kStyle.in(item) = kDefaultStyle;
  kChanged.in(item) = true;
  kShown.in(item) = false;
  kTimeout.in(item) = make_number(-1, 1);
  kClockInterval.in(item) = type == kClockItem ? kDefaultClockSeconds : 0;
  kColor.in(item) = "";
  kRow.in(item) = call("maxrow", true);
  store_position(kHorizontal, kColumn.in(item), m.args[4], unit);
  if (m.args.number_or(5, 0) > 0) store_position(kHorizontal, kWidth.in(item), m.args[5], unit);
}

void changed(Method& m) { kChanged.in(m.self) = true; }
bool is_clock(Value item) { return kType.in(item) == kClockItem; }

void set_data(Method& m) {
  if (m.args.is_text(1) || !m.args.has(1)) kData.in(m.self) = m.args.text_or(1, "");
  changed(m);
}

void set_font(Method& m) {
  if (kGuiFontOrNil.allows(m.self, m.args[1])) kFont.in(m.self) = m.args[1];
  changed(m);
}

void style_stored(Method& m) {
  const int style = m.args.integer(1);
  kStyle.in(m.self) = style >= kFirstStyle && style <= kLastStyle ? style : kDefaultStyle;
  changed(m);
}

void timeout_stored(Method& m) {
  note_expiry(m, kExpiry);
  changed(m);
}

void set_clock_interval(Method& m) {
  if (!is_clock(m.self) || m.args.integer_or(1, 0) < 1) return;
  kClockInterval.in(m.self) = m.args.integer(1);
  changed(m);
}

// _internal(nPosition, [xValue]): an element of the state.
Value internal(Method& m) {
  Var element = m.self[kClassData][m.args.integer(1)];
  return m.args.count() > 2 ? element = m.args[2] : element;
}

// The method takes ([nNew], [xUnit]), and answers the measure afterwards.
void add_measure(Class& c, Name name, Place place, const Dimension& dimension) {
  const auto method = [place, &dimension](Method& m) {
    if (store_position(dimension, place.in(m.self), m.args[1], m.args[2])) changed(m);
    return position_in_unit(dimension, place.in(m.self), m.args[2]);
  };
  c.method(name.text(), method, 2).access(name.text(), [name](Method& m) { return send(m.self, name); });
}

}  // namespace

DV_CLASS(_StatBarItem, _statbaritem) {
  constexpr Ivar kCargoVariable{"cargo"};
  c.exported(kCargoVariable)
      .variable(kClassData)
      .method("init", init, 6)
      .method("axit", answers({}))
      .method("display", [](Method&) {})
      .method("_internal", internal, 2)
      .read_only("type", kType)
      .property("itemid", silent(kId, kPositive))
      .property("namesym", silent(kName, only(Type::text)))
      .property("colorspec", silent(kColor, only(Type::text), changed))
      .property("style", silent(kStyle, only(Type::number), style_stored))
      .property("timeout", silent(kTimeout, at_least(0), timeout_stored))
      .read_only("data", kData)
      .assign("data", answering_nil(set_data))
      .read_only("font", kFont)
      .assign("font", answering_nil(set_font))
      .access("clockinter", [](Method& m) { return is_clock(m.self) ? kClockInterval.in(m.self) : Value(0); })
      .assign("clockinter", answering_nil(set_clock_interval))
      .assign("col", answering_nil([](Method& m) { send(m.self, "col", m.args[1]); }))
      .assign("width", answering_nil([](Method& m) { send(m.self, "width", m.args[1]); }));
  add_measure(c, "col", kColumn, kHorizontal);
  add_measure(c, "width", kWidth, kHorizontal);
  add_measure(c, "row", kRow, kVertical);
}

}  // namespace dv
