// The modal message dialog of the GUI message boxes and ALERT, built on the message box with a time-out.
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "gui/layer/application/ways_out.h"
#include "gui/layer/dialogs/message_box.h"
#include "gui/layer/flat/application.h"
#include "gui/layer/main_window/main_window.h"
#include "gui/layer/screen/screen.h"
#include "gui/layer/text/conversion.h"

namespace dv {
namespace {

constexpr int kOwnTextBit = 0x10000;  // a button that shows the text given for it
constexpr int kButtons = 3;
constexpr int kPictureSize = 32;

// A white speech bubble with a black outline and a grey shadow, holding a blue question mark.
QPixmap question_picture() {
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bubble;
  bubble.addEllipse(QRectF(2, 2, 26, 20));
  bubble.moveTo(9, 19);
  bubble.lineTo(6, 29);
  bubble.lineTo(15, 21);
  p.fillPath(bubble.translated(2, 2), QColor(0x99, 0x99, 0x99));
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(bubble.simplified());
  QFont font;
  font.setPixelSize(16);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0x04, 0x2D, 0xF9));
  p.drawText(QRectF(2, 2, 26, 20), Qt::AlignCenter, "?");
  return picture;
}

// Buttons with texts of their own take the standard codes that no other button has, from the first one on.
std::array<int, kButtons> with_free_codes(std::array<int, kButtons> codes) {
  std::array<bool, kButtonIgnore + 1> used{};
  for (const int code : codes) {
    if (code >= kButtonOk && code <= kButtonIgnore) used[code] = true;
  }
  for (int standard = kButtonOk; standard <= kButtonIgnore; ++standard) {
    if (used[standard]) continue;
    for (int& code : codes) {
      if (code >= 0) continue;
      code = standard | kOwnTextBit;
      break;
    }
  }
  return codes;
}

QWidget* parent_of(int window_id) {
  if (window_id > 0) return getDvGuiScreenPtr(window_id, "DVGUImessageBox");
  return window_id == 0 ? dvGuiMainWin.data() : nullptr;
}

}  // namespace

int DVGUImessageBox(int type, int window_id, const char* text, const char* caption, int button1, int button2,
                    int button3, const char* text1, const char* text2, const char* text3, QFont* font,
                    int default_button, int modal, int timeout_ms, const char* picture_file) {
  const std::array<int, kButtons> codes = with_free_codes({button1, button2, button3});
  const char* texts[kButtons] = {text1, text2, text3};
  const QFont* used = font_or_application(font);
  std::array<int, kButtons> made{};
  for (int i = 0; i < kButtons; ++i) {
    made[i] = codes[i] & ~kOwnTextBit;
    if (default_button == i + 1 && made[i] > 0) made[i] |= kDefaultButton;
  }
  const bool picture = type == kQuestionPicture || type == kPictureFile;
  DvGuiMessageBox box(DvGuiFont2String(caption, used), DvGuiFont2String(text, used), picture ? kNoIcon : type, made[0],
                      made[1], made[2], parent_of(window_id), modal != 0,
                      Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  if (type == kQuestionPicture) box.setIconPixmap(question_picture());
  if (type == kPictureFile && picture_file && *picture_file) {
    box.setIconPixmap(QPixmap(QString::fromLocal8Bit(picture_file)));
  }
  if (used) box.setFont(*used);
  for (int i = 0; i < kButtons; ++i) {
    if (codes[i] & kOwnTextBit) box.setButtonText(codes[i] & ~kOwnTextBit, DvGuiFont2String(texts[i], used));
  }
  const int answer = unless_ended(kNoAnswer, [&box, timeout_ms] { return box.exec(timeout_ms); });
  if (answer < 1) return 0;
  for (int i = 0; i < kButtons; ++i) {
    if ((codes[i] & ~kOwnTextBit) == answer) return i + 1;
  }
  return 0;
}

}  // namespace dv
