#include "gui/layer/main_window/captions.h"

#include <QWidget>

namespace dv {
namespace {

const QString kPlaceholder = QStringLiteral("[*]");
const QString kEscaped = QStringLiteral("[*][*]");

}  // namespace

void set_caption(QWidget* window, const QString& caption) {
  QString escaped = caption;
  window->setWindowTitle(escaped.replace(kPlaceholder, kEscaped));
}

QString caption_of(const QWidget* window) {
  QString caption = window->windowTitle();
  return caption.replace(kEscaped, kPlaceholder);
}

}  // namespace dv
