#include "gui/layer/widgets/line_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

#include "builtins/system/event_names.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "forms/get/edit_buffer.h"
#include "forms/get/engine.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr TraceBits kTraceEdit = mask1(0x6030) | mask2(0x4);
constexpr TraceBits kTraceFocus = mask1(0x30);
constexpr TraceBits kTraceMouse = mask2(0x8);
constexpr int kByteLimit = 256;

char byte_of(QChar character) { return character.unicode() < kByteLimit ? static_cast<char>(character.unicode()) : 0; }

bool is_ignored_button(const QMouseEvent* event) {
  return event->button() == Qt::RightButton || event->button() == Qt::MiddleButton;
}

}  // namespace

DvLineEdit::DvLineEdit(QWidget* parent, const char* name) : QLineEdit(parent), DvGuiWidget(kGetField) {
  if (name) setObjectName(name);
  DV_TRACE(kTraceEdit, "%s DvLineEdit::DvLineEdit() name=%s %s\n", vgs_timestr(), name ? name : "", vgsCallstack());
  setFocusPolicy(Qt::NoFocus);
}

DvLineEdit::~DvLineEdit() { DV_TRACE(kTraceFocus, "%s DvLineEdit::~DvLineEdit() %s\n", vgs_timestr(), vgsCallstack()); }

bool DvLineEdit::eventFilter(QObject*, QEvent* event) {
  const bool handled = passThrough_ && QLineEdit::event(event);
  DV_TRACE(kTraceEdit, "%s DvLineEdit::eventFilter()/%d event=%s guifast=%d hasFocus=%d ret=%d %s\n", vgs_timestr(),
           __LINE__, vgs_eventName(event->type()).c_str(), guifast_, hasFocus(), handled, vgsCallstack());
  return handled;
}

QChar DvLineEdit::maskAt(int pos) const { return pos >= 0 && pos < editMask_.size() ? editMask_[pos] : QChar(); }

bool DvLineEdit::isEditableChar(QChar mask) { return dvi_g_iseditable(byte_of(mask)); }

// The GET system converts the byte as the field's PICTURE says; SET GUIASCII plays no part in it.
QChar DvLineEdit::convertChar(QChar typed, QChar mask) {
  const ScopedValue plain(flags.guiascii, false);
  const QFont shown = font();
  char typed_byte = 0;
  if (flags.multibyte) {
    typed_byte = byte_of(typed);
  } else {
    typed_byte = DvGuiFontStr2Char(QString(typed), &shown)[0];
  }
  const char converted = dvi_g_convert_char(typed_byte, byte_of(mask), Get(Value(control())));
  if (flags.multibyte) return QChar(static_cast<unsigned char>(converted));
  const QString text = DvGuiFont2String(std::string(1, converted), &shown);
  return text.isEmpty() ? QChar() : text[0];
}

int DvLineEdit::nextEditablePos(int pos, bool toLast) {
  for (int at = pos + 1; at < editMask_.size(); ++at) {
    if (isEditableChar(editMask_[at])) return at;
  }
  return toLast ? lastEditablePos(true) : static_cast<int>(editMask_.size());
}

int DvLineEdit::lastEditablePos(bool toEnd) {
  for (int at = static_cast<int>(editMask_.size()) - 1; at >= 0; --at) {
    if (isEditableChar(editMask_[at])) return at;
  }
  return toEnd ? static_cast<int>(editMask_.size()) - 1 : -1;
}

void DvLineEdit::mousePressEvent(QMouseEvent* event) {
  DV_TRACE(kTraceMouse, "%s %s/%d mousePressEvent() event=%s\n", vgs_timestr(), __FILE__, __LINE__,
           vgs_eventName(event->type()).c_str());
  if (!is_ignored_button(event)) QLineEdit::mousePressEvent(event);
}

void DvLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  DV_TRACE(kTraceMouse, "%s %s/%d mouseReleaseEvent() %s\n", vgs_timestr(), __FILE__, __LINE__, vgsCallstack());
  if (!is_ignored_button(event)) QLineEdit::mouseReleaseEvent(event);
}

void DvLineEdit::keyPressEvent(QKeyEvent* event) {
  DV_TRACE(kTraceEdit, "%s DvLineEdit::keyPressEvent() event=%d=%s %s\n", vgs_timestr(), event->key(),
           event->text().toLatin1().constData(), vgsCallstack());
}

void DvLineEdit::keyReleaseEvent(QKeyEvent*) {
  DV_TRACE(kTraceEdit, "DvLineEdit::keyReleaseEvent() %s", vgsCallstack());
}

// The cursor never rests where the PICTURE lets nothing be typed.
void DvLineEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  DV_TRACE(kTraceFocus, "DvLineEdit::focusInEvent() %s", vgsCallstack());
  if (editMask_.isEmpty() || isEditableChar(maskAt(cursorPosition()))) return;
  setCursorPosition(nextEditablePos(cursorPosition(), true));
}

void DvLineEdit::focusOutEvent(QFocusEvent* event) {
  DV_TRACE(kTraceFocus, "DvLineEdit::focusOutEvent() %s", vgsCallstack());
  QLineEdit::focusOutEvent(event);
}

}  // namespace dv
