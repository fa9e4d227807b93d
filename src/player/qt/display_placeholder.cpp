// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/display_placeholder.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/qt/skin.h"
#include "player/qt/transport_icons.h"

namespace zef {

DisplayPlaceholder::DisplayPlaceholder(QWidget* parent) : QWidget(parent) {
  // As high as the panel allows, within reason.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // With a fixed horizontal policy the width is the size hint's 150, and the height may range from
  // 60 to 112.
  setMinimumSize(130, 60);
  setMaximumHeight(112);
}

void DisplayPlaceholder::SetState(PanelState state, const QString& title, const QString& artist) {
  // Repaints only when something shown changed.
  if (state == state_ && title == title_ && artist == artist_) return;
  state_ = state;
  title_ = title;
  artist_ = artist;
  update();
}

void DisplayPlaceholder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the one-pixel antialiased outline on whole pixels, so it is not cut
  // off at the widget's edge.
  QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // The player's case, then its screen.
  QLinearGradient body(frame.topLeft(), frame.bottomLeft());
  body.setColorAt(0, QColor(0x37, 0x41, 0x51));
  body.setColorAt(1, QColor(0x1f, 0x29, 0x37));
  painter.setPen(QColor(0x11, 0x18, 0x27));
  painter.setBrush(body);
  painter.drawRoundedRect(frame, 9, 9);
  // The screen sits 9 pixels inside the case, which matches the case's corner radius.
  QRectF screen = frame.adjusted(9, 9, -9, -9);
  QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
  glass.setColorAt(0, QColor(0x17, 0x25, 0x3a));
  glass.setColorAt(1, QColor(0x0f, 0x17, 0x26));
  painter.setPen(QColor(0x0b, 0x10, 0x1a));
  painter.setBrush(glass);
  painter.drawRoundedRect(screen, 4, 4);

  const QColor ink(0xdd, 0xe5, 0xf0);
  const QColor dim(0x6b, 0x7a, 0x90);
  // Every state other than playing or paused shows the stop glyph.
  TransportGlyph glyph = state_ == PanelState::kPlaying  ? TransportGlyph::kPlay
                         : state_ == PanelState::kPaused ? TransportGlyph::kPause
                                                         : TransportGlyph::kStop;
  bool active = IsActiveState(state_);
  // Inactive states draw the glyph in the dim colour.
  PaintTransportGlyph(painter, QRectF(screen.left() + 8, screen.top() + 7, 14, 14), glyph, active ? ink : dim);

  QFont font = this->font();
  font.setPixelSize(13);
  // The text area starts 24 pixels down, below the 14-pixel glyph placed 7 pixels from the
  // screen's top.
  QRectF text = screen.adjusted(10, 24, -10, -10);
  // Title and artist show only while the state is active and a title is known; otherwise the
  // centred prompt shows.
  if (active && !title_.isEmpty()) {
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    QFontMetricsF metrics(font);
    // The title is bottom-aligned just above the middle of the text area and the artist
    // top-aligned just below it, so the pair centres vertically. Each is cut with an ellipsis to
    // the text width.
    QRectF first(text.left(), text.center().y() - metrics.height() - 1, text.width(), metrics.height());
    painter.drawText(first, Qt::AlignHCenter | Qt::AlignBottom,
                     metrics.elidedText(title_, Qt::ElideRight, text.width()));
    font.setBold(false);
    painter.setFont(font);
    // The artist is drawn in the dim colour lightened to 130%.
    painter.setPen(dim.lighter(130));
    QRectF second(text.left(), text.center().y() + 2, text.width(), metrics.height());
    painter.drawText(second, Qt::AlignHCenter | Qt::AlignTop,
                     QFontMetricsF(font).elidedText(artist_, Qt::ElideRight, text.width()));
    return;
  }
  painter.setFont(font);
  painter.setPen(dim);
  painter.drawText(text, Qt::AlignCenter, Tr("No song playing"));
}

}  // namespace zef
