// SPDX-License-Identifier: GPL-3.0-or-later
// Line icons on a 20 x 20 grid, scaled into the box they are drawn in.
#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>

#include "skin_painter.h"

namespace skinart {

namespace {

// Builds only the two filled note heads, centred at (5.2, 15.2) and (14.2, 13.2) with radii 2.7 by
// 2.2 grid units. The kMark case fills them and adds the stems and the beam itself.
QPainterPath Note() {
  // Two beamed eighth notes.
  QPainterPath path;
  path.addEllipse(QPointF(5.2, 15.2), 2.7, 2.2);
  path.addEllipse(QPointF(14.2, 13.2), 2.7, 2.2);
  return path;
}

// Round caps and joins keep line ends soft at every scale. The brush is cleared so that
// drawEllipse and drawPath give outlines only. The width is in grid units and scales with the box:
// the default 1.7 becomes 3.4 pixels in a 40-pixel box.
void Stroke(QPainter& p, const QColor& ink, qreal width = 1.7) {
  QPen pen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

}  // namespace

// The save/restore pair leaves the caller's transform, pen, brush and hints as they were. A box
// that is not square stretches the icon, because x and y scale separately. Example: for box (100,
// 50, 40, 40), grid point (10, 10) lands at (120, 70).
void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& ink) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(box.topLeft());
  // The translate must come first: with the scale applied before it, the box's corner would be
  // scaled too.
  p.scale(box.width() / 20.0, box.height() / 20.0);
  Stroke(p, ink);
  switch (icon) {
    case Icon::kMark: {
      // fillPath uses ink directly, whatever the pen and brush are. The stems then rise from each
      // head's right side to the beam.
      p.fillPath(Note(), ink);
      p.drawLine(QPointF(7.7, 15.0), QPointF(7.7, 4.5));
      p.drawLine(QPointF(16.7, 13.0), QPointF(16.7, 2.5));
      // A parallelogram 2.5 units thick, from the top of the left stem (y 4.5) to the top of the
      // right stem (y 2.5).
      QPainterPath beam;
      beam.moveTo(7.7, 4.5);
      beam.lineTo(16.7, 2.5);
      beam.lineTo(16.7, 5.0);
      beam.lineTo(7.7, 7.0);
      beam.closeSubpath();
      p.fillPath(beam, ink);
      break;
    }
    case Icon::kSearch:
      // The lens is drawn at the default width and only the handle at 2.2. The handle starts at
      // (12.6, 12.6), about 5.8 units from the centre, just outside the 5.5 radius.
      p.drawEllipse(QPointF(8.5, 8.5), 5.5, 5.5);
      Stroke(p, ink, 2.2);
      p.drawLine(QPointF(12.6, 12.6), QPointF(17.2, 17.2));
      break;
    case Icon::kDelete:
      // The lid line, then the handle on top of it as three segments.
      p.drawLine(QPointF(3.5, 5.5), QPointF(16.5, 5.5));
      p.drawLine(QPointF(8.0, 5.5), QPointF(8.5, 3.0));
      p.drawLine(QPointF(8.5, 3.0), QPointF(11.5, 3.0));
      p.drawLine(QPointF(11.5, 3.0), QPointF(12.0, 5.5));
      {
        // Left open with no closeSubpath, so the can's top edge is the lid line and is not stroked
        // a second time.
        QPainterPath can;
        can.moveTo(5.0, 5.5);
        can.lineTo(6.0, 17.0);
        can.lineTo(14.0, 17.0);
        can.lineTo(15.0, 5.5);
        p.drawPath(can);
      }
      // The two slats lean slightly toward each other, following the can's taper.
      p.drawLine(QPointF(8.5, 8.5), QPointF(8.8, 14.0));
      p.drawLine(QPointF(11.5, 8.5), QPointF(11.2, 14.0));
      break;
    case Icon::kEditor:
      // A stopwatch: timing lines by hand.
      p.drawEllipse(QPointF(10, 11.5), 6.5, 6.5);
      // The two hands run from the dial's centre.
      p.drawLine(QPointF(10, 11.5), QPointF(10, 7.5));
      p.drawLine(QPointF(10, 11.5), QPointF(12.8, 13.0));
      // The crown at the top and its stem down to the dial.
      p.drawLine(QPointF(8.0, 2.5), QPointF(12.0, 2.5));
      p.drawLine(QPointF(10, 2.5), QPointF(10, 5.0));
      p.drawLine(QPointF(15.3, 5.2), QPointF(16.6, 6.5));
      break;
    case Icon::kPreview: {
      // A player's display with two lyric rows.
      p.drawRoundedRect(QRectF(2.5, 4.0, 15.0, 12.0), 2.5, 2.5);
      // The rows have unequal lengths, 9 and 6 units.
      p.drawLine(QPointF(5.5, 8.0), QPointF(14.5, 8.0));
      p.drawLine(QPointF(5.5, 12.0), QPointF(11.5, 12.0));
      break;
    }
    case Icon::kRefresh: {
      // arcMoveTo places the start at 60 degrees without a line from the origin. arcTo then sweeps
      // 285 degrees counterclockwise, leaving a 75-degree gap where the arrow head sits.
      QPainterPath arc;
      arc.arcMoveTo(QRectF(3.5, 3.5, 13, 13), 60);
      arc.arcTo(QRectF(3.5, 3.5, 13, 13), 60, 285);
      p.drawPath(arc);
      QPainterPath head;
      head.moveTo(16.8, 2.6);
      head.lineTo(16.6, 7.6);
      head.lineTo(11.8, 6.6);
      head.closeSubpath();
      // The head is both filled and outlined. The brush stays set, but nothing else is drawn after
      // it.
      p.setBrush(ink);
      p.drawPath(head);
      break;
    }
    case Icon::kSetup:
      // Three sliders.
      for (int i = 0; i < 3; ++i) {
        // Worked values: i = 0 gives y 4.5 with the knob at x 7; i = 1 gives y 10 and x 13; i = 2
        // gives y 15.5 and x 10.
        const qreal y = 4.5 + i * 5.5;
        const qreal knob = i == 1 ? 13.0 : (i == 0 ? 7.0 : 10.0);
        // The track stops 2.2 units from the knob's centre, its radius, so no line crosses the
        // knob's outline.
        p.drawLine(QPointF(2.5, y), QPointF(knob - 2.2, y));
        p.drawLine(QPointF(knob + 2.2, y), QPointF(17.5, y));
        p.drawEllipse(QPointF(knob, y), 2.2, 2.2);
      }
      break;
    case Icon::kAbout:
      p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
      // Stroke also clears the brush again before the stem is drawn at width 2.0.
      Stroke(p, ink, 2.0);
      p.drawLine(QPointF(10, 9.0), QPointF(10, 14.0));
      p.setBrush(ink);
      // No pen, so the dot is a filled disc of radius 1.25 with no stroke widening it.
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(10, 6.2), 1.25, 1.25);
      break;
    case Icon::kEdit: {
      QPainterPath pencil;
      // The pencil's outline runs from its tip at (4, 16) along the body to the top end.
      pencil.moveTo(4.0, 16.0);
      pencil.lineTo(4.8, 12.4);
      pencil.lineTo(13.4, 3.8);
      pencil.lineTo(16.2, 6.6);
      pencil.lineTo(7.6, 15.2);
      pencil.closeSubpath();
      p.drawPath(pencil);
      // A cross line marking the band near the top end.
      p.drawLine(QPointF(11.6, 5.6), QPointF(14.4, 8.4));
      break;
    }
    case Icon::kDone:
      p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
      Stroke(p, ink, 2.0);
      // The check's short stroke and long stroke meet at (9.0, 12.8).
      p.drawLine(QPointF(6.5, 10.2), QPointF(9.0, 12.8));
      p.drawLine(QPointF(9.0, 12.8), QPointF(13.8, 7.6));
      break;
    case Icon::kImport: {
      // A page with an arrow coming in.
      QPainterPath page;
      // closeSubpath draws the diagonal from (15.5, 6.5) back to (11.5, 2.5), which cuts off the
      // folded corner.
      page.moveTo(11.5, 2.5);
      page.lineTo(5.0, 2.5);
      page.lineTo(5.0, 17.5);
      page.lineTo(15.5, 17.5);
      page.lineTo(15.5, 6.5);
      page.closeSubpath();
      p.drawPath(page);
      // These two lines are the fold's inner edges.
      p.drawLine(QPointF(11.5, 2.5), QPointF(11.5, 6.5));
      p.drawLine(QPointF(11.5, 6.5), QPointF(15.5, 6.5));
      // The shaft ends at 14.5, and the head's sides meet at 14.6.
      p.drawLine(QPointF(10.2, 8.5), QPointF(10.2, 14.5));
      p.drawLine(QPointF(7.8, 12.2), QPointF(10.2, 14.6));
      p.drawLine(QPointF(12.6, 12.2), QPointF(10.2, 14.6));
      break;
    }
    case Icon::kSend:
      // An arrow going up out of a tray.
      p.drawLine(QPointF(10, 13.0), QPointF(10, 3.0));
      p.drawLine(QPointF(6.2, 6.8), QPointF(10, 3.0));
      p.drawLine(QPointF(13.8, 6.8), QPointF(10, 3.0));
      // The tray is an open U: left side, bottom, right side.
      p.drawLine(QPointF(3.5, 12.0), QPointF(3.5, 17.0));
      p.drawLine(QPointF(3.5, 17.0), QPointF(16.5, 17.0));
      p.drawLine(QPointF(16.5, 17.0), QPointF(16.5, 12.0));
      break;
    case Icon::kClose:
      // Two diagonals crossing at the grid's centre.
      p.drawLine(QPointF(5.0, 5.0), QPointF(15.0, 15.0));
      p.drawLine(QPointF(15.0, 5.0), QPointF(5.0, 15.0));
      break;
  }
  p.restore();
}

// The background is drawn in the box's own coordinates. It is a rounded square with a diagonal
// gradient from kTeal at the top left to kAccent at the bottom right. The glyph is then drawn on a
// 20-unit grid, like DrawIcon.
void DrawMark(QPainter& p, const QRectF& box) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(box.topLeft(), box.bottomRight());
  fill.setColorAt(0, colour::kTeal);
  fill.setColorAt(1, colour::kAccent);
  // The corner radius comes from the width alone and is used for both axes: a 42-wide box gives
  // about 10.1.
  const qreal radius = box.width() * 0.24;
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(box, radius, radius);
  // The note on the left, lyric rows on the right.
  p.translate(box.topLeft());
  p.scale(box.width() / 20.0, box.height() / 20.0);
  QColor white(255, 255, 255);
  p.setBrush(white);
  // The pen is still NoPen here, so the note head is a fill only.
  p.drawEllipse(QPointF(6.4, 13.6), 2.4, 1.95);
  QPen pen(white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  // The stem rises from the head, and a short flag runs down to the right from its top.
  p.drawLine(QPointF(8.6, 13.4), QPointF(8.6, 4.6));
  p.drawLine(QPointF(8.6, 4.6), QPointF(11.0, 6.2));
  // The lyric rows use white at alpha 200, slightly softer than the note.
  QColor soft(255, 255, 255, 200);
  p.setPen(QPen(soft, 1.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12.2, 9.6), QPointF(16.0, 9.6));
  p.drawLine(QPointF(12.2, 13.0), QPointF(15.0, 13.0));
  p.restore();
}

}  // namespace skinart
