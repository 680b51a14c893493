// The modal message dialog of the GUI message boxes.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "gui/layer/dialogs/message_box.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/flat/callbacks.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr int kButtons = 3;
constexpr int kFirstStandardCode = kButtonOk, kLastStandardCode = kButtonIgnore;
constexpr int kOwnText = 0x10000;  // a button with a text of its own
constexpr int kPictureSize = 32;

// A speech bubble with a question mark, for the dialogs of type 8.
QPixmap question_picture() {
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath bubble;
  bubble.addEllipse(3, 2, 26, 22);
  bubble.moveTo(10, 21);
  bubble.lineTo(7, 30);
  bubble.lineTo(17, 23);
  painter.translate(1, 1);
  painter.fillPath(bubble, QColor("#999999"));
  painter.translate(-1, -1);
  painter.setPen(QPen(QColor("#000000"), 1));
  painter.setBrush(QColor("#FFFFFF"));
  painter.drawPath(bubble.simplified());
  QFont mark = painter.font();
  mark.setBold(true);
  mark.setPixelSize(18);
  painter.setFont(mark);
  painter.setPen(QColor("#042DF9"));
  painter.drawText(QRect(3, 2, 26, 22), Qt::AlignCenter, "?");
  return picture;
}

// The toolkit's own icons; the pictures of types 8 and 9 are set apart.
int icon_of(int type) { return type >= kNoIcon && type <= kCritical ? type : kNoIcon; }

// A button with its own text takes the first standard code that no button uses, marked as its own.
void give_free_codes(int (&codes)[kButtons]) {
  bool used[kLastStandardCode + 1] = {};
  for (const int code : codes) {
    if (code >= kFirstStandardCode && code <= kLastStandardCode) used[code] = true;
  }
  for (int free = kFirstStandardCode; free <= kLastStandardCode; ++free) {
    if (used[free]) continue;
    for (int& code : codes) {
      if (code >= 0) continue;
      code = free | kOwnText;
      break;
    }
  }
}

QWidget* parent_of(int window_id) {
  if (window_id > 0) return getDvGuiScreenPtr(window_id, "DVGUImessageBox");
  return window_id == 0 ? dvGuiMainWin.data() : nullptr;
}

}  // namespace

int DVGUImessageBox(int type, int window_id, const char* text, const char* caption, int button1, int button2,
                    int button3, const char* text1, const char* text2, const char* text3, QFont* font,
                    int default_button, int modal, int timeout_ms, const char* picture_file) {
  int codes[kButtons] = {button1, button2, button3};
  const char* texts[kButtons] = {text1, text2, text3};
  if (default_button < 1 || default_button > kButtons) default_button = 0;
  if (button1 < 0 || button2 < 0 || button3 < 0) give_free_codes(codes);
  int shown[kButtons];
  for (int i = 0; i < kButtons; ++i) {
    shown[i] = codes[i] & ~kOwnText;
    if (shown[i] != 0 && default_button == i + 1) shown[i] |= kDefaultButton;
  }
  DvGuiMessageBox box(DvGuiFont2String(caption, font), DvGuiFont2String(text, font), icon_of(type), shown[0], shown[1],
                      shown[2], parent_of(window_id), modal != 0, Qt::Dialog);
  if (type == kQuestionPicture) box.setIconPixmap(question_picture());
  if (type == kPictureFile && picture_file) box.setIconPixmap(QPixmap(QString::fromLocal8Bit(picture_file)));
  if (const QFont* used = font_or_application(font)) box.setFont(*used);
  for (int i = 0; i < kButtons; ++i) {
    if (codes[i] & kOwnText) box.setButtonText(codes[i] & ~kOwnText, DvGuiFont2String(texts[i], font));
  }
  const int answer = box.exec(timeout_ms);
  if (answer < 1) return 0;
  for (int i = 0; i < kButtons; ++i) {
    if ((codes[i] & ~kOwnText) == answer) return i + 1;
  }
  return 0;
}

}  // namespace dv
