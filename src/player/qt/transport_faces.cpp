// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/transport_faces.h"

#include <QPainter>

#include "shell/skin_metrics.h"

namespace zef {

namespace {

// The looks a face can be drawn with; TransportFaces picks them in the order of the strip's
// frames.
enum class Face { kNormal, kPressed, kHover, kOn, kOnHover };

const QColor kInk = QColor::fromRgb(skin::kInkColour);
const QColor kAccent = QColor::fromRgb(skin::kAccentColour);
const QColor kLine(0xD3, 0xDA, 0xE3);
const QColor kHoverFill(0xDC, 0xE4, 0xEF);
const QColor kPressedFill(0xC8, 0xD4, 0xE5);
const QColor kOnFill(0xD6, 0xE4, 0xFD);

void DrawFace(QPainter& p, const QRectF& box, TransportGlyph glyph, Face face, bool primary) {
  p.setRenderHint(QPainter::Antialiasing);
  // The 1.5 inset keeps the whole 1-pixel edge stroke inside the frame's clip rectangle, so no
  // part of the outline is cut off.
  const QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
  const bool on = face == Face::kOn || face == Face::kOnHover;
  QColor fill, edge, ink;
  if (primary) {
    fill = kAccent;
    if (face == Face::kHover) fill = kAccent.lighter(112);
    // For kOnHover the fill is first set here, because `on` is true, and then replaced on the next
    // line, which leaves on-and-hover lighter than on alone.
    if (face == Face::kPressed || on) fill = kAccent.darker(118);
    if (face == Face::kOnHover) fill = kAccent.darker(108);
    edge = fill.darker(115);
    ink = Qt::white;
  } else {
    fill = Qt::white;
    edge = kLine;
    ink = kInk;
    if (face == Face::kHover) fill = kHoverFill;
    if (face == Face::kPressed) fill = kPressedFill;
    if (on) {
      // A toggled secondary button gets a tinted fill, an accent edge and accent ink, and the fill
      // is slightly darker while hovered.
      fill = face == Face::kOnHover ? kOnFill.darker(106) : kOnFill;
      edge = kAccent.lighter(150);
      ink = kAccent.darker(110);
    }
  }
  p.setPen(QPen(edge, 1.0));
  p.setBrush(fill);
  if (primary) {
    p.drawEllipse(r);
    if (on) {
      // A ring shows that it plays.
      p.setPen(QPen(QColor(0x93, 0xB4, 0xF5), 2.0));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(r.adjusted(2.5, 2.5, -2.5, -2.5));
    }
  } else {
    p.drawRoundedRect(r, 7, 7);
  }
  // The glyph square is half the face height and centred, so a 32-pixel-high face gets a 16-pixel
  // glyph.
  const qreal glyph_size = box.height() * 0.5;
  QRectF glyph_box(box.center().x() - glyph_size / 2, box.center().y() - glyph_size / 2, glyph_size, glyph_size);
  // The play triangle looks centred a little to the right of the middle.
  if (glyph == TransportGlyph::kPlay) glyph_box.translate(box.width() * 0.03, 0);
  PaintTransportGlyph(p, glyph_box, glyph, ink);
}

}  // namespace

QPixmap TransportFaces(TransportGlyph glyph, QSize face, bool two_state, bool primary) {
  // These orders set the frame order of the strip: frame i is drawn with toggle[i] or push[i].
  const Face toggle[] = {Face::kNormal, Face::kOn, Face::kHover, Face::kOnHover};
  const Face push[] = {Face::kNormal, Face::kPressed, Face::kHover};
  const int count = two_state ? 4 : 3;
  const qreal ratio = 2.0;
  // The size is given in device pixels. Two-state 24x24 faces give 96x24 logical pixels, so 192x48
  // pixels at ratio 2, and the ratio keeps painting in logical units.
  QPixmap faces(QSize(face.width() * count, face.height()) * ratio);
  faces.setDevicePixelRatio(ratio);
  // A transparent start lets the corners outside the ellipse or rounded rectangle show whatever
  // lies behind the button.
  faces.fill(Qt::transparent);
  QPainter p(&faces);
  for (int i = 0; i < count; ++i) {
    QRectF box(i * face.width(), 0, face.width(), face.height());
    p.save();
    // Each frame is clipped to its own box so antialiased edges cannot bleed into the next frame;
    // save/restore drops the clip again.
    p.setClipRect(box);
    DrawFace(p, box, glyph, two_state ? toggle[i] : push[i], primary);
    p.restore();
  }
  return faces;
}

}  // namespace zef
