// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace zef {

enum class TransportGlyph { kPlay, kPause, kStop, kSpeaker };

// The glyph drawn as a crisp icon in `color`, at every size asked for.
QIcon TransportIcon(TransportGlyph glyph, QColor color);

// Paints `glyph` into `rect` (antialiased, filled with `color`).
void PaintTransportGlyph(QPainter& painter, const QRectF& rect, TransportGlyph glyph, QColor color);

}  // namespace zef
