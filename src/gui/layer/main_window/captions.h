// Window captions as the program sees them. The toolkit takes "[*]" in a title for the place of its modified mark and
// shows nothing there, so a caption goes in with each "[*]" doubled, which the toolkit shows as one, and comes out
// with it halved.
#pragma once

#include <QString>

class QWidget;

namespace dv {

void set_caption(QWidget* window, const QString& caption);
QString caption_of(const QWidget* window);

// The mark in front of the caption of the current screen while others are live.
inline const QString kSelectionMark = QStringLiteral("[*] - ");

}  // namespace dv
