#include "gui/layer/widgets/memo_edit.h"

#include <QTextBlock>
#include <string>

#include "core/keyboard/keys.h"
#include "core/runtime.h"
#include "gui/layer/flat/edit_fields.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/text/conversion.h"
#include "gui/layer/widgets/handles.h"

namespace dv {
namespace {

constexpr TraceBits kTraceMemoCalls = mask2(0x800);
constexpr TraceBits kTraceKeys = mask1(0x6030);
constexpr int kLastByte = 255;
// The control characters of Ctrl+L, Ctrl+U and Ctrl+Y, which have no keys of their own.
enum ControlCharacter : int { kCtrlL = 12, kCtrlU = 21, kCtrlY = 25 };

// The INKEY codes of the control characters that the memo edit types as they are.
bool is_typed_control(int key) { return (key >= 14 && key <= 17) || key == 28; }

DvGuiMemoEdit* field_of(WidgetHandle handle) { return qobject_cast<DvGuiMemoEdit*>(widget_of(handle)); }

DvGuiMemoEdit* focused(WidgetHandle handle) {
  DvGuiMemoEdit* field = field_of(handle);
  if (field && !field->hasFocus()) field->setFocus();
  return field;
}

}  // namespace

DvGuiMemoEdit::DvGuiMemoEdit(QWidget* parent) : QPlainTextEdit(parent), DvGuiWidget(kGetField) {
  setObjectName("DvGuiMemoEdit");
  setLineWrapMode(NoWrap);
}

void DvGuiMemoEdit::move(QTextCursor::MoveOperation operation, bool mark, int times) {
  QTextCursor cursor = textCursor();
  cursor.movePosition(operation, mark ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor, times);
  setTextCursor(cursor);
}

bool DvGuiMemoEdit::atEnd() const { return textCursor().atEnd(); }
bool DvGuiMemoEdit::atStart() const { return textCursor().atStart(); }

int DvGuiMemoEdit::pageLines() const {
  const int line = std::max(fontMetrics().lineSpacing(), 1);
  return std::max(viewport()->height() / line, 1);
}

// The byte as the field's font shows it, PC-8 under SET GUIASCII: what the user typed comes back as the same byte.
bool DvGuiMemoEdit::typeByte(int byte, bool over) {
  if (isReadOnly()) return false;
  const QString typed = DvGuiFont2String(std::string(1, static_cast<char>(byte)), &font());
  QTextCursor cursor = textCursor();
  if (over && !cursor.hasSelection() && !cursor.atBlockEnd()) {
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  }
  cursor.insertText(typed);
  setTextCursor(cursor);
  return true;
}

// The line goes with one of its line breaks; the cursor stands at the start of the line that takes its place.
void DvGuiMemoEdit::deleteLine() {
  QTextCursor cursor = textCursor();
  const QTextBlock line = cursor.block();
  const bool has_next = line.next().isValid();
  // The break after the line, or for the last line the one before it.
  cursor.setPosition(!has_next && line.previous().isValid() ? line.position() - 1 : line.position());
  cursor.setPosition(line.position() + line.length() - (has_next ? 0 : 1), QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  cursor.movePosition(QTextCursor::StartOfBlock);
  setTextCursor(cursor);
}

bool DvGuiMemoEdit::processKey(int key, bool mark, bool insert_mode) {
  const bool editable = !isReadOnly();
  setOverwriteMode(!insert_mode);
  DV_TRACE(kTraceKeys, "%s DvGuiMemoEdit::processKey()/%d scr=%p key=%d=%c edit=%d overwite=%d r/o=%d %s\n",
           vgs_timestr(), __LINE__, static_cast<void*>(dvGuiMainWin ? dvGuiMainWin->currentScreen() : nullptr), key,
           key > 31 && key < 256 ? key : ' ', editable, overwriteMode(), isReadOnly(), vgsCallstack());
  QTextCursor cursor = textCursor();
  switch (key) {
    case key::home: move(QTextCursor::StartOfBlock, mark); return false;
    case key::ctrl_right: move(QTextCursor::NextWord, mark); return false;
    case key::page_down: move(QTextCursor::Down, mark, pageLines()); return false;
    case key::right: move(QTextCursor::NextCharacter, mark); return false;
    case key::up: move(QTextCursor::Up, mark); return false;
    case key::end: move(QTextCursor::EndOfBlock, mark); return false;
    case key::del:
      if (!editable) return false;
      if (mark) {
        cut();
      } else {
        cursor.deleteChar();
        setTextCursor(cursor);
      }
      return true;
    case key::backspace:
      if (!editable) return false;
      cursor.deletePreviousChar();
      setTextCursor(cursor);
      return true;
    case key::ctrl_enter:
    case key::enter:
      if (!editable) {
        move(QTextCursor::Down, mark);
        return false;
      }
      cursor.insertBlock();
      setTextCursor(cursor);
      emit returnPressed();
      return true;
    case kCtrlL: move(QTextCursor::End, mark); return false;
    case key::page_up: move(QTextCursor::Up, mark, pageLines()); return false;
    case key::left: move(QTextCursor::PreviousCharacter, mark); return false;
    case kCtrlU:
      if (!editable) return false;
      undo();
      return true;
    case key::insert:
      if (!editable || !mark) return false;
      paste();
      return true;
    case key::down: move(QTextCursor::Down, mark); return false;
    case kCtrlY:
      if (!editable) return false;
      deleteLine();
      return true;
    case key::ctrl_left: move(QTextCursor::PreviousWord, mark); return false;
    case key::ctrl_home: move(QTextCursor::Start, mark); return false;
    // To the very end and the very start, however long the text.
    case key::ctrl_page_down:
      while (!atEnd()) {
        const int before = textCursor().position();
        move(QTextCursor::Down, mark, pageLines());
        move(QTextCursor::EndOfBlock, mark);
        if (textCursor().position() == before) move(QTextCursor::End, mark);
      }
      return false;
    case key::ctrl_page_up:
      while (!atStart()) {
        const int before = textCursor().position();
        move(QTextCursor::Up, mark, pageLines());
        move(QTextCursor::StartOfBlock, mark);
        if (textCursor().position() == before) move(QTextCursor::Start, mark);
      }
      return false;
  }
  if ((key >= key::space && key <= kLastByte) || is_typed_control(key)) return typeByte(key, overwriteMode());
  return false;
}

WidgetHandle DvGuiMemoEdit_Create(int window_id, int x, int y, int width, int height, QFont* font) {
  DvGuiScreen* screen = getDvGuiScreenPtr(window_id, "DvGuiMemoEdit_Create");
  if (!screen) return 0;
  auto* field = new DvGuiMemoEdit(screen->canvas());
  screen->addCreatedWidget(field, x, y, x + width - 1, y + height - 1, nullptr, true, font, nullptr, false, true);
  return widget_handle(field);
}

int DvGuiMemoEdit_Insert(WidgetHandle handle, int key) {
  DvGuiMemoEdit* field = focused(handle);
  DV_TRACE(kTraceMemoCalls, "%s DvGuiMemoEdit_Insert()/%d key=%d=0x%X\n", vgs_timestr(), __LINE__, key, key);
  if (!field) return 0;
  field->typeByte(key, false);
  return 1;
}

int DvGuiMemoEdit_ProcessKey(WidgetHandle handle, int key, int shift, int isInsert) {
  DvGuiMemoEdit* field = focused(handle);
  DV_TRACE(kTraceMemoCalls, "%s DvGuiMemoEdit_ProcessKey()/%d key=%d shift=%d insert=%d\n", vgs_timestr(), __LINE__,
           key, shift, isInsert);
  return field && field->processKey(key, shift != 0, isInsert != 0) ? 1 : 0;
}

bool DvGuiMemoEdit_HasFocus(WidgetHandle handle) {
  const DvGuiMemoEdit* field = field_of(handle);
  return field && field->hasFocus();
}

bool DvGuiMemoEdit_SetFocus(WidgetHandle handle) {
  DvGuiMemoEdit* field = field_of(handle);
  if (!field) return false;
  field->setFocus();
  return field->hasFocus();
}

int DvGuiMemoEdit_Row(WidgetHandle handle) {
  const DvGuiMemoEdit* field = focused(handle);
  return field ? field->textCursor().blockNumber() : -1;
}

int DvGuiMemoEdit_Col(WidgetHandle handle) {
  const DvGuiMemoEdit* field = focused(handle);
  return field ? field->textCursor().positionInBlock() : -1;
}

bool DvGuiMemoEdit_Modified(WidgetHandle handle, int flag) {
  DvGuiMemoEdit* field = focused(handle);
  if (!field) return false;
  if (flag == 0 || flag == 1) field->document()->setModified(flag == 1);
  return field->document()->isModified();
}

bool DvGuiMemoEdit_SetOverwrite(WidgetHandle handle, int flag) {
  DvGuiMemoEdit* field = focused(handle);
  if (!field) return false;
  field->setOverwriteMode(flag != 0);
  return field->overwriteMode();
}

// Only reads the mode unless given 0 or 1, and leaves the focus where it is.
int DvGuiMemoEdit_Overwrite(WidgetHandle handle, int flag) {
  DvGuiMemoEdit* field = field_of(handle);
  if (!field) return -1;
  if (flag == 0 || flag == 1) field->setOverwriteMode(flag == 1);
  return field->overwriteMode() ? 1 : 0;
}

}  // namespace dv
