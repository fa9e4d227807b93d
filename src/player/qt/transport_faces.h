// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QSize>

#include "player/qt/transport_icons.h"

namespace zef {

// Bitmap ids of the media panel's button faces. A skin or language bundle
// that has them is used; otherwise TransportFaces draws them.
inline constexpr int kPlayFaceBitmap = 4102;
inline constexpr int kPauseFaceBitmap = 4103;
inline constexpr int kStopFaceBitmap = 4104;

// The faces of a media panel button side by side, each `face` logical
// pixels, drawn at twice the pixel density: for a two-state button normal,
// on, hover, on and hover; for a push button normal, pressed, hover. The
// primary button is filled with the accent colour.
QPixmap TransportFaces(TransportGlyph glyph, QSize face, bool two_state, bool primary);

}  // namespace zef
