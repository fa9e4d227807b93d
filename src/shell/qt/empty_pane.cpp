// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/empty_pane.h"

#include <QPainter>

#include "shell/skin_metrics.h"

namespace zef {

EmptyPane::EmptyPane(const QString& hint, QWidget* parent) : QWidget(parent), hint_(hint) {
  // paintEvent fills the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void EmptyPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(QColor(skin::kPaneBorderColour));
  // Shrinking by 1 keeps the right and bottom border lines inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(QColor(0x9A, 0xA3, 0xAF));
  // The hint sits 16 pixels in from each edge, centred and wrapped.
  p.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, hint_);
}

}  // namespace zef
