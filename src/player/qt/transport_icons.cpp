// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/transport_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zef {

void PaintTransportGlyph(QPainter& painter, const QRectF& rect, TransportGlyph glyph, QColor color) {
  // Save/restore leaves the caller's pen, brush and render hints as they were.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  // The glyph is drawn in the largest centred square, so it keeps its proportions in any rect; a
  // 40x20 rect gives a 20-pixel square starting 10 pixels in.
  const qreal s = qMin(rect.width(), rect.height());
  const QRectF box(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
  // Maps unit coordinates, 0 to 1 across the square, to painter coordinates, so every shape below
  // scales with the size.
  auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * s, box.top() + y * s); };
  switch (glyph) {
    case TransportGlyph::kPlay: {
      QPainterPath path;
      path.moveTo(at(0.28, 0.18));
      path.lineTo(at(0.82, 0.5));
      path.lineTo(at(0.28, 0.82));
      path.closeSubpath();
      painter.drawPath(path);
      break;
    }
    case TransportGlyph::kPause:
      // Two bars, each 0.19 of the square wide, with a 0.14 gap between them.
      painter.drawRoundedRect(QRectF(at(0.24, 0.2), at(0.43, 0.8)), s * 0.04, s * 0.04);
      painter.drawRoundedRect(QRectF(at(0.57, 0.2), at(0.76, 0.8)), s * 0.04, s * 0.04);
      break;
    case TransportGlyph::kStop:
      painter.drawRoundedRect(QRectF(at(0.24, 0.24), at(0.76, 0.76)), s * 0.06, s * 0.06);
      break;
    case TransportGlyph::kSpeaker: {
      QPainterPath body;
      body.moveTo(at(0.12, 0.38));
      body.lineTo(at(0.3, 0.38));
      body.lineTo(at(0.52, 0.18));
      body.lineTo(at(0.52, 0.82));
      body.lineTo(at(0.3, 0.62));
      body.lineTo(at(0.12, 0.62));
      body.closeSubpath();
      painter.drawPath(body);
      // The sound waves are stroked, not filled, with a round-capped pen 7% of the square wide.
      QPen wave(color, s * 0.07, Qt::SolidLine, Qt::RoundCap);
      painter.setPen(wave);
      painter.setBrush(Qt::NoBrush);
      // Arc angles are in sixteenths of a degree: from -50° across 100° gives an arc centred on
      // the right side. The second, larger rectangle gives the outer wave.
      painter.drawArc(QRectF(at(0.46, 0.34), at(0.74, 0.66)), -50 * 16, 100 * 16);
      painter.drawArc(QRectF(at(0.42, 0.2), at(0.9, 0.8)), -50 * 16, 100 * 16);
      break;
    }
  }
  painter.restore();
}

namespace {

// Draws the glyph at whatever size and pixel density the icon is asked for.
class GlyphEngine : public QIconEngine {
 public:
  GlyphEngine(TransportGlyph glyph, QColor color) : glyph_(glyph), color_(color) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    QColor color = color_;
    // Disabled icons use the same colour with alpha 90 out of 255.
    if (mode == QIcon::Disabled) color.setAlpha(90);
    PaintTransportGlyph(*painter, rect, glyph_, color);
  }
  // Every requested size is painted fresh through paint() into a transparent pixmap rather than
  // scaled from another size.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(), size), mode, state);
    return pixmap;
  }
  // The copy carries the same glyph and colour, so a copied QIcon draws the same way.
  QIconEngine* clone() const override { return new GlyphEngine(glyph_, color_); }

 private:
  TransportGlyph glyph_;
  QColor color_;
};

}  // namespace

// The QIcon takes ownership of the engine.
QIcon TransportIcon(TransportGlyph glyph, QColor color) { return QIcon(new GlyphEngine(glyph, color)); }

}  // namespace zef
