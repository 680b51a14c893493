// The memo edit: a plain-text editor whose keys come as INKEY codes from the memo-field reader. The toolkit's cursor
// inserts whatever it is told, so overwriting and refusing a read-only field are done here.
#pragma once

#include <QPlainTextEdit>

#include "gui/layer/widgets/widget.h"

namespace dv {

class DvGuiMemoEdit : public QPlainTextEdit, public DvGuiWidget {
  Q_OBJECT

 public:
  explicit DvGuiMemoEdit(QWidget* parent);

  // Applies an INKEY code; true when the text changed.
  bool processKey(int key, bool mark, bool insert_mode);
  // Types the character of a byte, over the next one when asked; false for a read-only field. The memo-field reader
  // inserts only while inserting, so an insert never follows a stale overwrite mode.
  bool typeByte(int byte, bool over);

 signals:
  void returnPressed();

 private:
  void move(QTextCursor::MoveOperation operation, bool mark, int times = 1);
  void deleteLine();
  bool atEnd() const;
  bool atStart() const;
  int pageLines() const;
};

}  // namespace dv
