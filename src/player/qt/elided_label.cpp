// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/elided_label.h"

#include <QFontMetrics>

namespace zef {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  // The Ignored horizontal policy lets layouts shrink the label below its text's width, and Elide
  // then shortens the text.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text) {
  full_ = text;
  setToolTip(text);
  Elide();
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

// The full text is elided again on every set and resize, so widening the label brings characters
// back.
void ElidedLabel::Elide() { setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(0, width()))); }

}  // namespace zef
