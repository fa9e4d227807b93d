// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;

namespace zef {

// Text drawn with GNU Unifont's glyphs at their own size: 16 pixels high,
// 8 pixels wide for a half-width character and 16 for a full-width one,
// without smoothing and without borrowing glyphs from other fonts. The
// player models' width tables were made from the same glyphs, so a row
// that fits a player's display in dots fits the picture in pixels.
class UnifontText {
 public:
  static constexpr int kHeight = 16;
  static constexpr int kHalfWidth = 8;

  // The font (loaded from the system's font files on first use).
  static const QFont& Font();
  // Whether the font found is Unifont (false when it is not installed).
  static bool Available();
  // The width of `text` in pixels.
  static int Width(const QString& text);
  // Draws `text` with its cell's top left at `top_left`, in the painter's
  // pen colour.
  static void Draw(QPainter& painter, QPoint top_left, const QString& text);
};

}  // namespace zef
