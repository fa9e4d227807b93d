// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/dialog_banner.h"

#include <QLinearGradient>
#include <QPainter>

#include "platform/qt/skin.h"

namespace zef {

// The height is fixed to sizeHint(), so a layout never stretches the band. The initializer list
// sets help_ before this line runs, which is what lets sizeHint() choose between its two heights.
DialogBanner::DialogBanner(const QString& name, const QString& help, QWidget* parent)
    : QWidget(parent), name_(name), help_(help) {
  // The attribute is allowed because paintEvent fills the whole rect with the gradient, so Qt need
  // not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedHeight(sizeHint().height());
}

// With no help the band is 34 pixels: a text row of 18 at y 8 plus 8 below. With help it is 54, so
// the second row at y 30 (ending at 48) fits.
QSize DialogBanner::sizeHint() const { return {360, help_.isEmpty() ? 34 : 54}; }

void DialogBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, QColor(0x2A, 0x41, 0x5E));
  fill.setColorAt(1, QColor(0x1C, 0x2C, 0x42));
  p.fillRect(rect(), fill);
  QFont bold = font();
  bold.setPixelSize(13);
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(QColor(0xDD, 0xE5, 0xF0));
  const QString program = Skin::Get().Text(2058);
  // The program name is measured so the dialog's name can start 14 pixels after it. The name's
  // width takes off the program width and 42 pixels (14 left margin, 14 gap, 14 right margin).
  const int program_width = p.fontMetrics().horizontalAdvance(program);
  p.drawText(QRect(14, 8, program_width, 18), Qt::AlignLeft | Qt::AlignVCenter, program);
  p.setPen(Qt::white);
  p.drawText(QRect(14 + program_width + 14, 8, width() - program_width - 42, 18),
             Qt::AlignLeft | Qt::AlignVCenter, name_);
  if (!help_.isEmpty()) {
    QFont small = font();
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0xB8, 0xC4, 0xD4));
    // The help is cut with an ellipsis to the width less 28, so it stays on one line inside the
    // two 14-pixel margins.
    p.drawText(QRect(14, 30, width() - 28, 18), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(help_, Qt::ElideRight, width() - 28));
  }
}

}  // namespace zef
