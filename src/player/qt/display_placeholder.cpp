// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/display_placeholder.h"

#include <QPainter>
#include <QPainterPath>

#include "player/qt/transport_icons.h"

namespace zef {

DisplayPlaceholder::DisplayPlaceholder(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DisplayPlaceholder::SetState(PanelState state, const QString& title) {
  if (state == state_ && title == title_) return;
  state_ = state;
  title_ = title;
  update();
}

void DisplayPlaceholder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // The player's case, then its screen.
  QLinearGradient body(frame.topLeft(), frame.bottomLeft());
  body.setColorAt(0, QColor(0x4a, 0x50, 0x58));
  body.setColorAt(1, QColor(0x2c, 0x31, 0x37));
  painter.setPen(QColor(0x22, 0x26, 0x2b));
  painter.setBrush(body);
  painter.drawRoundedRect(frame, 9, 9);
  QRectF screen = frame.adjusted(9, 9, -9, -9);
  QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
  glass.setColorAt(0, QColor(0x1d, 0x2b, 0x33));
  glass.setColorAt(1, QColor(0x12, 0x1b, 0x21));
  painter.setPen(QColor(0x0b, 0x10, 0x14));
  painter.setBrush(glass);
  painter.drawRoundedRect(screen, 4, 4);

  const QColor ink(0xb8, 0xe0, 0xf0);
  const QColor dim(0x5f, 0x7a, 0x86);
  TransportGlyph glyph = state_ == PanelState::kPlaying  ? TransportGlyph::kPlay
                         : state_ == PanelState::kPaused ? TransportGlyph::kPause
                                                         : TransportGlyph::kStop;
  bool active = IsActiveState(state_);
  PaintTransportGlyph(painter, QRectF(screen.left() + 8, screen.top() + 7, 14, 14), glyph, active ? ink : dim);

  QFont font = this->font();
  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(active ? ink : dim);
  QRectF text = screen.adjusted(10, 26, -10, -8);
  QString shown = active && !title_.isEmpty() ? title_ : QStringLiteral("Lyrics appear here while a marked song plays");
  painter.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, shown);
}

}  // namespace zef
