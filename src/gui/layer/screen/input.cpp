// The screens' event filter: keys, mouse buttons and the wheel become INKEY codes in the type-ahead buffer, and the
// contents size follows the widgets.
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <map>

#include "builtins/settings/key_names.h"
#include "builtins/system/event_names.h"
#include "core/global_setting_ids.h"
#include "core/global_settings.h"
#include "core/keyboard/key_buffer.h"
#include "core/keyboard/key_status.h"
#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "core/text/text.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/input/key_table.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/screen/screen_input.h"
#include "gui/layer/screen/screen_links.h"
#include "gui/layer/x11/xlib.h"

namespace dv {
namespace {

constexpr TraceBits kTraceKeys = mask1(0xC008);
constexpr TraceBits kTraceKeyDetail = mask1(0x4000);
constexpr TraceBits kTraceStored = mask1(0x4000) | mask1(0x8000);
constexpr TraceBits kTraceEating = mask3(0x200000) | mask2(0x2);
constexpr TraceBits kTraceEvents = mask3(0x200000);
constexpr TraceBits kTraceChildren = mask1(0x8) | mask2(0x200);
constexpr TraceBits kTraceReleasing = mask2(0x200);
constexpr TraceBits kTraceCollect = mask1(0xC008);

enum KeyEventSetting : int { kCodesAtPress = 1, kCodesAtRelease = 2 };
constexpr int kStatusFromKey = kStatusShift | kStatusMenuKey | kStatusCtrl | kStatusAlt | kStatusLeftSystemKey |
                               kStatusRightSystemKey | kStatusMetaKey;  // 2018
constexpr int kStatusFromButton = 0xFF8000;
constexpr int kSpecialKeyBase = 0x01000000;  // the toolkit's special keys count from here; the table's from 0x1000
constexpr int kTableSpecialBase = 0x1000;
constexpr int kMostByte = 255;
constexpr int kDoubleClickBits = 0x7E;
constexpr int kMostDigits = 9;

struct LockFlags {
  bool read = false;
  bool caps = false, num = false, scroll = false;
};
LockFlags locks;

// A lock key's event changes its flag. The keyboard has changed its light by the time the toolkit delivers the
// event, so where it can be asked it is asked, and otherwise the flag is toggled.
void follow_lock(bool& flag, x11::LockKey lock) { flag = x11::lock_is_on(lock).value_or(!flag); }

// From the keyboard before the first key; afterwards the key events change them.
void read_locks_once() {
  if (!locks.read) locks = {true, lockKeyState(2) != 0, lockKeyState(3) != 0, lockKeyState(1) != 0};
}
int wheel_steps = 0;

int print_switch() {
  static const int value = vgs_atoin(qEnvironmentVariable("DVPRINTKEYRAW").toStdString(), kMostDigits);
  return value;
}

// The code that a press gave, for its release when codes come at releases.
std::map<int, int> codes_at_press;

// A key or mouse event that a widget ignores goes on to its parents, which this filter also watches. The toolkit
// delivers it again as the same object, unchanged; a new event may have the same address and time, but then differs
// in what it says.
struct SeenEvent {
  const QEvent* event = nullptr;
  QEvent::Type type = QEvent::None;
  quint64 time = 0;
  qint64 what = 0;
  bool operator==(const SeenEvent&) const = default;
};
SeenEvent last_seen;

qint64 what_of(const QInputEvent* event) {
  constexpr int kShift = 32;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      return (static_cast<qint64>(key->key()) << kShift) ^ key->modifiers().toInt() ^ key->nativeScanCode();
    }
    case QEvent::Wheel: return static_cast<const QWheelEvent*>(event)->angleDelta().y();
    default: {
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      const QPoint at = mouse->globalPosition().toPoint();
      return (static_cast<qint64>(at.x()) << kShift) ^ at.y() ^ (static_cast<qint64>(mouse->button()) << 48);
    }
  }
}

bool seen_before(const QInputEvent* event) {
  const SeenEvent now{event, event->type(), event->timestamp(), what_of(event)};
  const bool again = now == last_seen;
  last_seen = now;
  return again;
}

// The table's code of a key: special keys as in the table, other keys by their text when they have one.
int table_key(int key) { return key >= kSpecialKeyBase ? key - kSpecialKeyBase + kTableSpecialBase : key; }

bool is_letter(int code) { return code < 128 && is_ascii_letter(static_cast<char>(code)); }

struct Modifiers {
  bool ctrl, alt, shift;
};

Modifiers modifiers_of(Qt::KeyboardModifiers state) {
  return {state.testFlag(Qt::ControlModifier), state.testFlag(Qt::AltModifier), state.testFlag(Qt::ShiftModifier)};
}

// The first column of the row whose condition holds and whose code is not 0, else the plain code.
int column_code(const KeyRow& row, Modifiers held, bool shifted) {
  struct Rule {
    KeyRow::Column column;
    bool holds;
  };
  const Rule rules[] = {{KeyRow::ctrl_alt_shift, held.ctrl && held.alt && shifted},
                        {KeyRow::ctrl_alt, held.ctrl && held.alt},
                        {KeyRow::ctrl_shift, held.ctrl && shifted},
                        {KeyRow::shift, shifted},
                        {KeyRow::alt, held.alt},
                        {KeyRow::ctrl, held.ctrl}};
  for (const Rule& rule : rules) {
    if (rule.holds && row[rule.column] != 0) return row[rule.column];
  }
  return row[KeyRow::plain];
}

void update_key_status(int key, Modifiers held) {
  read_locks_once();
  vgsSetInkeyStatus(kStatusFromKey, kClearStatus);
  if (held.ctrl) vgsSetInkeyStatus(kStatusCtrl, kSetStatus);
  if (held.alt) vgsSetInkeyStatus(kStatusAlt, kSetStatus);
  if (held.shift) vgsSetInkeyStatus(kStatusShift, kSetStatus);
  struct KeyBit {
    int key;
    uint32_t bit;
  };
  constexpr KeyBit kBits[] = {{kKeyMeta, kStatusMetaKey},
                              {kKeySuperLeft, kStatusLeftSystemKey},
                              {kKeyHyperLeft, kStatusLeftSystemKey},
                              {kKeySuperRight, kStatusRightSystemKey},
                              {kKeyHyperRight, kStatusRightSystemKey},
                              {kKeyMenu, kStatusMenuKey}};
  if (key == kKeyInsert) vgsSetInkeyStatus(kStatusInsert, kToggleStatus);
  if (key == kKeyCapsLock) follow_lock(locks.caps, x11::kCapsLock);
  for (const KeyBit& bit : kBits) {
    if (key == bit.key) vgsSetInkeyStatus(bit.bit, kSetStatus);
  }
}

void print_key(int raw, int code, Modifiers held) {
  const char* indent = print_switch() & 2 ? "  " : "";
  std::string line = format("Key%s at %s : %5d deci = 0x%04X hex = %06o octal = '%c' ", indent, vgs_timestr(), raw, raw,
                            raw, raw < 1 ? ' ' : static_cast<char>(raw));
  const std::pair<bool, const char*> flags[] = {{held.shift, "+SHIFT"},  {held.ctrl, "+CTRL"},
                                                {held.alt, "+ALT"},      {locks.caps, "+CapsLock"},
                                                {locks.num, "+NumLock"}, {locks.scroll, "+ScrollLock"}};
  for (const auto& [on, text] : flags) {
    if (on) line += text;
  }
  line += format(code == raw ? "\n  %s  remain the same : " : "\n  %s    translated to : ", indent);
  line +=
      format("%5d deci = 0x%04X hex = %06o octal = '%c'", code, code, code, code < 1 ? ' ' : static_cast<char>(code));
  if (const std::string name = vgsInkeyName(code); !name.empty()) line += format(" = (%s) ", name.c_str());
  trace("%s\n", line.c_str());
}

// The symbol of a mouse code without its modifiers: "K_LBUTTONDOWN" and so on.
const char* mouse_symbol(int code) {
  constexpr struct {
    int code;
    const char* symbol;
  } kSymbols[] = {{key::left_down, "K_LBUTTONDOWN"},   {key::right_down, "K_RBUTTONDOWN"},
                  {key::middle_down, "K_MBUTTONDOWN"}, {key::left_up, "K_LBUTTONUP"},
                  {key::right_up, "K_RBUTTONUP"},      {key::middle_up, "K_MBUTTONUP"},
                  {key::left_double, "K_LDBLCLK"},     {key::right_double, "K_RDBLCLK"},
                  {key::middle_double, "K_MDBLCLK"},   {key::mouse_move, "K_MOUSEMOVE"}};
  for (int step : {0, key::kMouseShift, key::kMouseCtrl, key::kMouseAlt}) {
    for (const auto& [plain, symbol] : kSymbols) {
      if (plain + step == code) return symbol;
    }
  }
  return "";
}

void print_mouse(const QMouseEvent* event, int code, int x, int y) {
  std::string line = format("Mouse at %s : %s", vgs_timestr(), mouse_symbol(code));
  const std::pair<Qt::KeyboardModifier, const char*> held[] = {
      {Qt::ShiftModifier, "+SHIFT"}, {Qt::ControlModifier, "+CTRL"}, {Qt::AltModifier, "+ALT"}};
  for (const auto& [modifier, text] : held) {
    if (event->modifiers().testFlag(modifier)) line += text;
  }
  line += format(" at pos x/y = %d/%d\n        translated to : %5d deci = 0x%04X hex", x, y, code, code);
  if (const std::string name = vgsInkeyName(code); !name.empty()) line += format(" = (%s)", name.c_str());
  trace("%s\n", line.c_str());
}

// Caps Lock counts for the letters of the table alone: another letter is what Shift alone makes of it.
QString as_typed(QString text, Modifiers held) {
  if (!locks.caps || text.size() != 1 || text.at(0).unicode() < 128 || !text.at(0).isLetter()) return text;
  return held.shift ? text.toUpper() : text.toLower();
}

// Mouse codes by button: down, up, double click.
struct ButtonCodes {
  Qt::MouseButton button;
  int down, up, double_click;
  int down_bits, up_bits;
  uint32_t status;
};
constexpr ButtonCodes kButtons[] = {
    {Qt::LeftButton, key::left_down, key::left_up, key::left_double, kCollectLeftDown, kCollectLeftUp,
     kStatusLeftButton},
    {Qt::RightButton, key::right_down, key::right_up, key::right_double, kCollectRightDown, kCollectRightUp,
     kStatusRightButton},
    {Qt::MiddleButton, key::middle_down, key::middle_up, key::middle_double, kCollectMiddleDown, kCollectMiddleUp,
     kStatusMiddleButton},
};

const ButtonCodes* codes_of(Qt::MouseButton button) {
  for (const ButtonCodes& codes : kButtons) {
    if (codes.button == button) return &codes;
  }
  return nullptr;
}

int modifier_step(Qt::KeyboardModifiers state, int shift, int ctrl, int alt) {
  return state.testFlag(Qt::ShiftModifier)     ? shift
         : state.testFlag(Qt::ControlModifier) ? ctrl
         : state.testFlag(Qt::AltModifier)     ? alt
                                               : 0;
}

// Answers whether the event is eaten.
bool store_code(int code, bool drop_repeat, bool eaten, bool needKeys) {
  if (_key_buf.room() <= 0) {
    qDebug(
        "DvGuiScreen::eventFilter(): Keyboard buffer full,\n increase SET TYPEAHEAD TO ... size or check Inkey() "
        "more frequently");
    return !needKeys;
  }
  if (code == 0) return eaten;
  if (drop_repeat && !_key_buf.empty() && _key_buf.peek(_key_buf.size() - 1) == code) return eaten;
  _key_buf.append(code);
  return eaten;
}

void update_button_status(const QMouseEvent* event) {
  vgsSetInkeyStatus(kStatusFromButton, kClearStatus);
  const Qt::KeyboardModifiers state = event->modifiers();
  if (state.testFlag(Qt::ControlModifier)) vgsSetInkeyStatus(kStatusButtonCtrl, kSetStatus);
  if (state.testFlag(Qt::AltModifier)) vgsSetInkeyStatus(kStatusButtonAlt, kSetStatus);
  if (state.testFlag(Qt::ShiftModifier)) vgsSetInkeyStatus(kStatusButtonShift, kSetStatus);
  if (const ButtonCodes* codes = codes_of(event->button())) vgsSetInkeyStatus(codes->status, kSetStatus);
  if (event->type() == QEvent::MouseButtonDblClick) vgsSetInkeyStatus(kStatusDoubleClick, kSetStatus);
  DvGuiSyncLockKeys();
}

// The list boxes take their own double clicks outside the screen.
bool owns_outside_double_click(const QObject* object) {
  const QString name = object->objectName();
  if (name == "DvGuiListBox" || name == "DvGuiComboBox") return true;
  return name == "qt_viewport" && object->parent() && object->parent()->objectName() == "DvGuiListBox";
}

const char* name_of(const QEvent* event) {
  thread_local std::string name;
  name = vgs_eventName(event->type());
  return name.c_str();
}

// A key that the table leaves to the toolkit goes on to the widget.
bool untranslated(const QKeyEvent* event) {
  DV_TRACE(kTraceKeys, "%s DvGuiScreen::eventFilter():%d exit/eaten after _translateKeyEvent() event=%s key=%d\n",
           vgs_timestr(), __LINE__, name_of(event), event->key());
  return false;
}

}  // namespace

int lockKeyState(int n) {
  constexpr x11::LockKey kLocks[] = {x11::kScrollLock, x11::kCapsLock, x11::kNumLock};
  return n >= 1 && n <= 3 && x11::lock_is_on(kLocks[n - 1]).value_or(false) ? 1 : 0;
}

void DvGuiSyncLockKeys() {
  vgsSetInkeyStatus(kStatusScrollLock, lockKeyState(1) ? kSetStatus : kClearStatus);
  vgsSetInkeyStatus(kStatusCapsLock, lockKeyState(2) ? kSetStatus : kClearStatus);
  vgsSetInkeyStatus(kStatusNumLock, lockKeyState(3) ? kSetStatus : kClearStatus);
}

int DvGuiScreen::_translateKeyEvent(QKeyEvent* event) {
  if (!event) return kNotTranslated;
  const Modifiers held = modifiers_of(event->modifiers());
  read_locks_once();
  const QString text = as_typed(event->text(), held);
  const int uni = text.isEmpty() ? 0 : text.at(0).unicode();
  const bool printable = uni >= ' ' && uni != 0x7F;
  int raw = table_key(event->key());
  // A letter's key is its upper-case code, so a typed character is known by its text unless Ctrl or Alt is held.
  if (event->key() < kSpecialKeyBase && printable && !held.ctrl && !held.alt) raw = uni;
  if (raw == kKeyUnknown && printable) {
    size_t used = 0;
    const int number = vgs_atoin(text.toStdString(), kMostDigits, &used);
    if (used > 0 && number >= 1 && number <= kMostByte) raw = number;
  }
  if (raw == 0 && uni > 0 && uni <= kMostByte) raw = uni;
  int code = kNotTranslated;
  if (raw == kKeyNumLock || raw == kKeyScrollLock) {
    raw == kKeyNumLock ? follow_lock(locks.num, x11::kNumLock) : follow_lock(locks.scroll, x11::kScrollLock);
  } else if (const auto row = dvGuiKeyMap.find(raw);
             row != dvGuiKeyMap.end() && (collectMode_ & row->second[KeyRow::mask])) {
    // Caps Lock counts as Shift for letters alone, and not with Ctrl or Alt.
    const bool typed_letter = is_letter(raw) && raw == uni && !held.ctrl && !held.alt;
    const bool shifted = typed_letter ? is_ascii_upper(static_cast<char>(raw))
                                      : held.shift || (locks.caps && is_letter(raw) && !held.ctrl && !held.alt);
    code = column_code(row->second, held, shifted);
  }
  if (code == kNotTranslated && (collectMode_ & kCollectKeyboard)) {
    code = 0;
    if (printable) {
      // A letter typed into a list is in the code page of the list's texts.
      const QFont font = this->font();
      const QFont* list_font = screen_links::list_font(QApplication::focusWidget());
      const std::string bytes = screen_links::to_bytes(text.left(1), list_font ? list_font : &font);
      if (bytes.size() == 1) code = static_cast<unsigned char>(bytes[0]);
    }
    if (code == 0 && raw >= 1 && raw <= kMostByte) code = raw;
  }
  if ((print_switch() & 1) && code >= 0) print_key(raw, code, held);
  DV_TRACE(kTraceKeyDetail, "DvGuiScreen::_translateKeyEvent()/%d raw=%d uni=%d code=%d ctrl=%d alt=%d shift=%d\n",
           __LINE__, raw, uni, code, held.ctrl, held.alt, held.shift);
  return code;
}

int DvGuiScreen::_translateMouseEvent(QMouseEvent* event) {
  if (!event) return 0;
  const ButtonCodes* codes = codes_of(event->button());
  int code = 0;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (codes && (collectMode_ & codes->down_bits)) code = codes->down;
      break;
    case QEvent::MouseButtonRelease:
      if (codes && (collectMode_ & codes->up_bits)) code = codes->up;
      break;
    case QEvent::MouseButtonDblClick:
      if (codes && (collectMode_ & kDoubleClickBits)) code = codes->double_click;
      break;
    case QEvent::MouseMove:
      if (collectMode_ & kCollectMove) code = key::mouse_move;
      break;
    default: break;
  }
  const bool stepped = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
  if (code != 0 && stepped)
    code += modifier_step(event->modifiers(), key::kMouseShift, key::kMouseCtrl, key::kMouseAlt);
  DV_TRACE(mask1(0x8000), "DvGuiScreen::_translateMouseEvent() type=%d butt=%d key=%d shift=%d ctrl=%d alt=%d\n",
           event->type(), static_cast<int>(event->button()), code, event->modifiers().testFlag(Qt::ShiftModifier),
           event->modifiers().testFlag(Qt::ControlModifier), event->modifiers().testFlag(Qt::AltModifier));
  if ((print_switch() & 2) && code > 0) print_mouse(event, code, mouse_x_, mouse_y_);
  return code;
}

// Child widgets coming and going, and widgets moving: the contents size follows. Answers whether the event is done.
bool DvGuiScreen::filterStructure(QObject* object, QEvent* event, bool& eaten) {
  eaten = false;
  switch (event->type()) {
    case QEvent::ChildAdded:
      if (object != canvas_) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType()) {
          DV_TRACE(kTraceChildren,
                   "%s DvGuiScreen::eventFilter():%d children %p of compound widget %p has been inserted\n",
                   vgs_timestr(), __LINE__, static_cast<void*>(child), static_cast<void*>(object));
          child->installEventFilter(this);
        }
        return false;
      }
      adjustContentsSize();
      return true;
    case QEvent::ChildRemoved:
      if (object != canvas_) return false;
      if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType()) {
        DV_TRACE(kTraceReleasing, "%s DvGuiScreen::eventFilter():%d releasing widget %p\n", vgs_timestr(), __LINE__,
                 static_cast<void*>(child));
        releaseWidget(static_cast<QWidget*>(child));
      }
      return true;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      if (object->isWidgetType() && static_cast<QWidget*>(object)->parentWidget() == canvas_) adjustContentsSize();
      return false;
    default: return false;
  }
}

// The scroll area watches its canvas as well: its scroll bars follow the canvas's size.
bool DvGuiScreen::eventFilter(QObject* object, QEvent* event) {
  return !event || filterEvent(object, event) || QScrollArea::eventFilter(object, event);
}

bool DvGuiScreen::filterEvent(QObject* object, QEvent* event) {
  if (event->type() == QEvent::Close && iWinID >= 2) return false;
  if (qobject_cast<DvGuiScreen*>(object) && screen_links::offer_event(event, object) == 0) {
    DV_TRACE(kTraceEating, "%s DvGuiScreen::eventFilter():%d -eating event=%s- because callback returns .F.\n",
             vgs_timestr(), __LINE__, name_of(event));
    return true;
  }
  if (bool eaten = false; filterStructure(object, event, eaten)) return eaten;
  const bool needKeys = screen_links::is_memo_edit(object) && screen_links::needs_keys(object);
  if (screen_links::is_memo_edit(object) && !screen_links::uses_inkey(object)) {
    DV_TRACE(kTraceKeyDetail, "%s DvGuiScreen::eventFilter()/%d pDvWid=%p bWidgetUseInkey=%d -> return false\n",
             vgs_timestr(), __LINE__, static_cast<void*>(object), 0);
    return false;
  }
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key_event = static_cast<QKeyEvent*>(event);
      if (seen_before(key_event)) return false;
      if (event->type() == QEvent::KeyPress) vgsRemoveKeyRelease = 0;
      return filterKey(key_event, needKeys);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse_event = static_cast<QMouseEvent*>(event);
      if (seen_before(mouse_event)) return false;
      return filterMouse(object, mouse_event);
    }
    case QEvent::Wheel: {
      auto* wheel_event = static_cast<QWheelEvent*>(event);
      if (seen_before(wheel_event)) return false;
      return filterWheel(wheel_event);
    }
    default:
      DV_TRACE(kTraceEvents, "%s DvGuiScreen::eventFilter():%d event=%d\n", vgs_timestr(), __LINE__, event->type());
      return false;
  }
}

// A press gives the code; with codes at releases, the press's code waits for its release, so that what the user held
// at the press counts.
bool DvGuiScreen::filterKey(QKeyEvent* event, bool needKeys) {
  const bool press = event->type() == QEvent::KeyPress;
  const int setting = vgsGlobSettingI(gset::gui_key_event, kCodesAtPress);
  if (!press && vgsRemoveKeyRelease > 0) {
    DV_TRACE(kTraceKeys, "%s DvGuiScreen::eventFilter():%d event=%s key=%d - ignoring because vgsRemoveKeyRelease=%d\n",
             vgs_timestr(), __LINE__, name_of(event), event->key(), vgsRemoveKeyRelease);
    --vgsRemoveKeyRelease;
    return true;
  }
  if (!press && setting == kCodesAtPress) {
    DV_TRACE(kTraceKeys,
             "%s DvGuiScreen::eventFilter():%d event=%s key=%d - ignoring because _aGlobSetting[GSET_G_N_KEYEVENT]=%d "
             "eating=%s\n",
             vgs_timestr(), __LINE__, name_of(event), event->key(), setting, needKeys ? "NO" : "YES");
    return !needKeys;
  }
  const int key = table_key(event->key());
  if (press && key != 0) update_key_status(key, modifiers_of(event->modifiers()));
  if (!(collectMode_ & kCollectKeyboard)) {
    DV_TRACE(kTraceKeyDetail,
             "%s DvGuiScreen::eventFilter():%d Keypress: not collectMode_=%d, collectMode_ & INKEY_KEYBOARD =%d\n",
             vgs_timestr(), __LINE__, collectMode_, collectMode_ & kCollectKeyboard);
    return false;
  }
  int code = 0;
  if (press) {
    code = _translateKeyEvent(event);
    if (code == kNotTranslated) return untranslated(event);
    if (setting == kCodesAtRelease) {
      codes_at_press[event->key()] = code;
      return !needKeys;
    }
  } else if (setting == kCodesAtRelease) {
    const auto pressed = codes_at_press.find(event->key());
    if (pressed == codes_at_press.end()) return !needKeys;
    code = pressed->second;
    codes_at_press.erase(pressed);
  } else {
    code = _translateKeyEvent(event);
    if (code == kNotTranslated) return untranslated(event);
  }
  DV_TRACE(kTraceStored, "%s DvGuiScreen::eventFilter():%d event=%s key=%d _key_next_free=%d collectMode_=%d\n",
           vgs_timestr(), __LINE__, name_of(event), code, _key_buf.size(), collectMode_);
  return store_code(code, false, !needKeys, needKeys);
}

bool DvGuiScreen::filterMouse(QObject* object, QMouseEvent* event) {
  const QPoint at = canvas_->mapFromGlobal(event->globalPosition().toPoint());
  if (event->type() == QEvent::MouseButtonDblClick && (mapFromGlobal(event->globalPosition().toPoint()).x() < 0 ||
                                                       mapFromGlobal(event->globalPosition().toPoint()).y() < 0)) {
    DV_TRACE(kTraceEating, "%s DvGuiScreen::eventFilter():%d -eating event=%s-\n", vgs_timestr(), __LINE__,
             name_of(event));
    return !owns_outside_double_click(object);
  }
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    update_button_status(event);
  }
  mouse_x_ = at.x();
  mouse_y_ = at.y();
  if (event->type() == QEvent::MouseMove && !(collectMode_ & kCollectMove)) return false;
  store_code(_translateMouseEvent(event), true, false, false);
  return false;
}

bool DvGuiScreen::filterWheel(QWheelEvent* event) {
  if (!(collectMode_ & kCollectWheel)) return false;
  const int delta = event->angleDelta().y();
  int code = key::wheel;
  if (vgsGlobSettingL(gset::list_box_wheel, true) && delta != 0) code = delta > 0 ? key::wheel_up : key::wheel_down;
  if (code != key::wheel) {
    ++wheel_steps;
    const int per_code = vgsGlobSettingI(gset::wheel_steps_per_code, 4);
    if (per_code <= 1 || wheel_steps % per_code == 1) {
      code += modifier_step(event->modifiers(), 1, 2, 3);
    } else {
      code = key::wheel;
    }
  }
  DV_TRACE(kTraceEvents, "%s DvGuiScreen::eventFilter():%d wheel delta=%d key=%d\n", vgs_timestr(), __LINE__, delta,
           code);
  store_code(code, false, false, false);
  return false;
}

void DvGuiScreen::startCollectKeys(int mode, int, int, int, int) {
  collectMode_ = mode;
  // Keys that reach no widget of the window would not pass this screen's filter.
  const QWidget* focus = QApplication::focusWidget();
  if ((mode & kCollectKeyboard) && (!focus || focus == window())) canvas_->setFocus();
  DV_TRACE(kTraceCollect, "DvGuiScreen::startCollectKeys(%d,..) winID=%d %s\n", mode, iWinID, vgsCallstack());
  setMouseTracking(true, true);
}

void DvGuiScreen::stopCollectKeys() {
  collectMode_ = 0;
  DV_TRACE(kTraceCollect, "DvGuiScreen::stopCollectKeys() winID=%d %s\n", iWinID, vgsCallstack());
  setMouseTracking(mouseTrap_, true);
}

void DvGuiScreen::inkeyStartTimer(int ms, int* waitFlag) {
  if (!inkeyTimer_) {
    inkeyTimer_ = new QTimer(this);
    inkeyTimer_->setSingleShot(true);
    connect(inkeyTimer_, &QTimer::timeout, this, &DvGuiScreen::inkeyTimerExpiredSlot);
  }
  inkeyTimer_->stop();
  inkeyWaitFlag_ = waitFlag;
  inkeyTimer_->start(ms);
}

void DvGuiScreen::inkeyTimerExpiredSlot() {
  if (inkeyTimer_) inkeyTimer_->stop();
  if (inkeyWaitFlag_) *inkeyWaitFlag_ = 0;
  inkeyWaitFlag_ = nullptr;
}

}  // namespace dv
