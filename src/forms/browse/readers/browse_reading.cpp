#include "forms/browse/readers/browse_reading.h"

#include "core/keyboard/keys.h"
#include "forms/browse/browse.h"

namespace dv::browse {
namespace {

using controls::KeyRule;
using controls::Step;
using enum ExitState;

constexpr double kWaitSliceSeconds = 1;
constexpr double kSecondsPerDay = 86400;
constexpr int kNoWaitingKey = 0;

bool is_browse(Value object) { return object.is_object() && object.is_a("_tbrowse"); }

// A browse's exit state is its own: only the keys that leave a READ set it.
constexpr controls::ReaderTraits kTraits{.title = "TbrowseHandler", .accepts = is_browse, .marks_unread = false};

// The moves that a key sends, and whether the key clears the search text.
struct Move {
  int key;
  const char* message;
  bool clears;
};
constexpr Move kMoves[] = {
    {key::left, "left", false},
    {key::right, "right", false},
    {key::up, "up", false},
    {key::page_up, "pageup", true},
    {key::page_down, "pagedown", true},
    {key::ctrl_page_up, "gotop", true},
    {key::ctrl_page_down, "gobottom", true},
    {key::home, "panhome", false},
    {key::end, "panend", false},
    {key::wheel_up, "up", false},
    {key::wheel_down, "down", false},
};

bool is_page_up_wheel(int key) { return key > key::wheel_up && key <= key::wheel_up + 3; }
bool is_page_down_wheel(int key) { return key > key::wheel_down && key <= key::wheel_down + 3; }
bool is_mouse(int key) { return key >= key::first_mouse && key <= key::last_mouse; }

}  // namespace

const KeyRule<BrowseReading> BrowseReading::kKeys[] = {
    {{.codes = {key::left_down}}, {}, &BrowseReading::press},
    {{.codes = {key::left, key::right, key::up, key::page_up, key::page_down, key::ctrl_page_up, key::ctrl_page_down,
                key::home}},
     {},
     &BrowseReading::move},
    {{.codes = {key::end, key::wheel_up, key::wheel_down}}, {}, &BrowseReading::move},
    {{.test = is_page_up_wheel}, {}, &BrowseReading::move},
    {{.test = is_page_down_wheel}, {}, &BrowseReading::move},
    {{.codes = {key::down}}, {}, &BrowseReading::down},
    {{.codes = {key::ctrl_home, key::ctrl_end}}, {}, &BrowseReading::to_column},
    {{.codes = {key::escape}}, {}, &BrowseReading::escape},
    {{.codes = {key::enter, key::left_double}}, {}, &BrowseReading::enter},
    {{.codes = {key::tab, key::shift_tab}}, {}, &BrowseReading::tab},
    {{.test = is_mouse}, {}, &BrowseReading::nothing},
};

BrowseReading::BrowseReading(Value browse) : ControlReading(browse, kTraits) {}

void BrowseReading::start() {
  may_edit_ = !get(object(), "readonly").is_true();
  may_append_ = object()[kCanAppend].is_true();
  cursor_shape_ = call("setcursor").integer_or(0);
  call("setcursor", 0);
}

// Keys typed ahead may have cut the stabilising short: the browse is made stable before it is left, so that the
// results name the record under the cursor.
void BrowseReading::finish() {
  send(object(), "forcestable");
  publish();
  call("setcursor", cursor_shape_);
}

void BrowseReading::ring_bell() const { call("qqout", "\a"); }

bool BrowseReading::is_enabled_in_read() const {
  const Value enabled = object()[kGetEnabled];
  return enabled.is_logical() && enabled.logical();
}

// Stops as soon as a key waits, or when a step fails with an error, as one without a skip block does.
void BrowseReading::settle() const {
  for (Loop step; !get(object(), "stable").is_true(); step.release_temporaries()) {
    vgs_lastRte = Err::none;
    send(object(), "stabilize");
    if (vgs_lastRte != Err::none || call("nextkey").integer_or(0) != kNoWaitingKey) break;
  }
}

void BrowseReading::publish() const {
  const Value browse = object();
  browse[kSelectedColumn] = get(browse, "colpos").integer_or(0);
  browse[kSelectedRow] = get(browse, "rowpos").integer_or(0);
  browse[kSelectedRecord] = current_record();
  browse[kSelectedValue] = send(browse, "data");
}

// A browse with a time-out is left when no key comes in time. Once no key can come, the key is Esc.
int BrowseReading::next_key() {
  settle();
  publish();
  const double timeout = get(object(), "timeout").number_or(0);
  const double start = call("seconds").number_or(0);
  for (Loop pass; controls::key_can_come(); pass.release_temporaries()) {
    if (const int code = call("inkey", kWaitSliceSeconds).integer_or(key::none); code != key::none) return code;
    double now = call("seconds").number_or(0);
    if (now < start) now += kSecondsPerDay;
    if (timeout > 0 && now - start >= timeout) return key::none;
  }
  return controls::key_when_none_comes();
}

Step BrowseReading::handle(int key) {
  if (key == key::none) return timed_out(key);
  switch (send(object(), "applykey", key).integer_or(kKeyHandled)) {
    case kKeyHandled: return Step::read_on;
    case kKeyLeave: return escape(key);
    case kKeyTryTraps: call("_setkeyeva", key); break;
    default: break;
  }
  for (const KeyRule<BrowseReading>& rule : kKeys) {
    if (rule.keys.has(key)) return (this->*rule.action)(key);
  }
  return key::is_character(key) && key >= key::space && key < UINT8_MAX ? character(key) : (ring_bell(), Step::read_on);
}

Step BrowseReading::move(int key) {
  const bool page_wheel = is_page_up_wheel(key) || is_page_down_wheel(key);
  const Move* found = nullptr;
  for (const Move& m : kMoves) {
    if (m.key == key) found = &m;
  }
  if (page_wheel || (found && found->clears)) clear_search();
  const std::string_view message = !page_wheel ? found->message : is_page_up_wheel(key) ? "pageup" : "pagedown";
  send(object(), Name(message));
  return Step::read_on;
}

Step BrowseReading::down(int) {
  clear_search();
  send(object(), "down");
  send(object(), "forcestable");
  if (may_append_ && get(object(), "hitbottom").is_true()) append(may_edit_);
  return Step::read_on;
}

Step BrowseReading::to_column(int key) {
  put(object(), "colpos", key == key::ctrl_home ? Value(1) : get(object(), "colcount"));
  return Step::read_on;
}

// Inside READ, Esc leaves the form; elsewhere the exit state stays as it was.
Step BrowseReading::escape(int) { return is_enabled_in_read() ? leave(ExitState::escape) : Step::leave; }

// A time-out hands control back: inside READ the browse is read again.
Step BrowseReading::timed_out(int) { return is_enabled_in_read() ? leave(stay) : Step::leave; }

Step BrowseReading::enter(int key) {
  if (key == key::left_double) {
    const bool on_cell =
        edits_on_double_click() && send(object(), "hittest", call("mrow"), call("mcol")).integer_or(0) == kHitDataCell;
    if (!on_cell) return Step::read_on;
  }
  clear_search();
  if (may_edit_) edit(false);
  return Step::read_on;
}

Step BrowseReading::tab(int key) {
  const bool forward = key == key::tab;
  if (is_enabled_in_read()) return leave(forward ? ExitState::down : ExitState::up);
  send(object(), Name(std::string_view(forward ? "scrollright" : "scrollleft")));
  return Step::read_on;
}

// A press outside the browse leaves it inside READ; a press inside does not move the highlight.
Step BrowseReading::press(int) {
  if (!is_enabled_in_read()) return Step::read_on;
  const int hit = send(object(), "hittest", call("mrow", true), call("mcol", true), true).integer_or(0);
  return hit == 0 ? leave(mouse) : Step::read_on;
}

Step BrowseReading::nothing(int) { return Step::read_on; }

Step BrowseReading::character(int) {
  ring_bell();
  return Step::read_on;
}

}  // namespace dv::browse
