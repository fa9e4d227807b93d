// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's caption, frame, bands and panels, and the splash.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "shell/skin_metrics.h"
#include "skin_painter.h"

namespace skinart {

namespace {

using namespace zef::skin;

// Fills the whole bitmap with a vertical gradient. Its signature matches Draw, so it also serves
// unwrapped as a bitmap's draw function.
void CaptionGradient(QPainter& p, QSizeF size) {
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, colour::kCaptionTop);
  g.setColorAt(1, colour::kCaptionBottom);
  p.fillRect(QRectF(QPointF(0, 0), size), g);
}

// A vertical strip of the frame: dark outer line, then the window's
// light edge.
void SideFrame(QPainter& p, QSizeF size, bool left) {
  // Fills with kContent, then draws a one-pixel kCaptionBottom line on the outer edge: x 0 for the
  // left strip, width minus 1 for the right. A strip 4 wide gets its right line at x 3.
  p.fillRect(QRectF(QPointF(0, 0), size), colour::kContent);
  const qreal outer = left ? 0 : size.width() - 1;
  p.fillRect(QRectF(outer, 0, 1, size.height()), colour::kCaptionBottom);
}

// A vertical gradient with a one-pixel line in the last row. Passing the same colour for top and
// bottom gives a flat fill.
void HorizontalTile(QPainter& p, QSizeF size, const QColor& top, const QColor& bottom, const QColor& line) {
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(QRectF(QPointF(0, 0), size), g);
  p.fillRect(QRectF(0, size.height() - 1, size.width(), 1), line);
}

}  // namespace

// Each id is set by assignment, so a later entry with the same id replaces the earlier one. The
// lambdas that capture lang keep a reference, so lang must stay alive until the bitmaps are saved,
// as main's local does.
void AddWindowBitmaps(std::map<int, Bitmap>& out, const Language& lang) {
  // A 2-pixel margin on every side, so the mark fills 60 by 60 at (2, 2).
  out[kAppIcon] = {QSize(64, 64),
                   [](QPainter& p, QSizeF s) { DrawMark(p, QRectF(QPointF(2, 2), s - QSizeF(4, 4))); }};

  // The mark sits at a fixed (5, 5) and is 16 wide, so the caption must be at least 21 high to
  // show it whole.
  out[kCaptionLeft] = {QSize(kCaptionHeight, kCaptionHeight), [](QPainter& p, QSizeF s) {
                         CaptionGradient(p, s);
                         DrawMark(p, QRectF(5, 5, 16, 16));
                       }};
  // Both tiles are the bare gradient; only their widths differ.
  out[kCaptionTile] = {QSize(8, kCaptionHeight), CaptionGradient};
  out[kCaptionRight] = {QSize(80, kCaptionHeight), CaptionGradient};

  out[kFrameLeft] = {QSize(kFrameWidth, 8), [](QPainter& p, QSizeF s) { SideFrame(p, s, true); }};
  out[kFrameRight] = {QSize(kFrameWidth, 8), [](QPainter& p, QSizeF s) { SideFrame(p, s, false); }};
  // The bottom strip has its dark line in its last row.
  out[kFrameBottom] = {QSize(8, kFrameWidth), [](QPainter& p, QSizeF s) {
                         p.fillRect(QRectF(QPointF(0, 0), s), colour::kContent);
                         p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), colour::kCaptionBottom);
                       }};
  // The corner carries both the left strip's outer line (x 0) and the bottom strip's line (last
  // row), so the two meet.
  out[kFrameCorner] = {QSize(kFrameWidth, kFrameWidth), [](QPainter& p, QSizeF s) {
                         p.fillRect(QRectF(QPointF(0, 0), s), colour::kContent);
                         p.fillRect(QRectF(0, 0, 1, s.height()), colour::kCaptionBottom);
                         p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), colour::kCaptionBottom);
                       }};
  // The size grip's dots, drawn by the status bar at its right end.
  out[kSizeGrip] = {QSize(kGripSize, kGripSize), [](QPainter& p, QSizeF) {
                      // The size passed in is ignored, so the dot positions are fixed.
                      p.setRenderHint(QPainter::Antialiasing);
                      p.setPen(Qt::NoPen);
                      p.setBrush(colour::kMutedInk.lighter(140));
                      // Row r draws columns 2 - r to 2: one, two, then three dots, a triangle
                      // toward the bottom right. Centres fall at 7.5, 11.5 and 15.5.
                      for (int row = 0; row < 3; ++row) {
                        for (int col = 2 - row; col < 3; ++col) {
                          p.drawEllipse(QPointF(7.5 + col * 4, 7.5 + row * 4), 1.1, 1.1);
                        }
                      }
                    }};
  // The header band fades from kHeaderTop to kHeaderBottom above a kLine rule.
  out[kHeaderTile] = {QSize(8, kHeaderHeight), [](QPainter& p, QSizeF s) {
                        HorizontalTile(p, s, colour::kHeaderTop, colour::kHeaderBottom, colour::kLine);
                      }};
  // The same colour at both ends, so the toolbar tile is flat apart from its bottom rule.
  out[kToolbarTile] = {QSize(8, kToolbarHeight), [](QPainter& p, QSizeF s) {
                         HorizontalTile(p, s, colour::kToolbar, colour::kToolbar, colour::kLine);
                       }};
  // Fixed positions: the mark is 42 units square at (12, 15), and the text starts at x 64.
  out[kLogo] = {QSize(kLogoWidth, kLogoHeight), [&lang](QPainter& p, QSizeF s) {
                  HorizontalTile(p, s, colour::kHeaderTop, colour::kHeaderBottom, colour::kLine);
                  DrawMark(p, QRectF(12, 15, 42, 42));
                  p.setPen(colour::kInk);
                  p.setFont(SkinFont(lang, 24, QFont::Bold));
                  p.drawText(QRectF(64, 13, 94, 28), Qt::AlignLeft | Qt::AlignVCenter, "ZEF");
                  QFont small = SkinFont(lang, 11, QFont::DemiBold);
                  // Letter spacing of 1.6 applies only outside "ko". The same condition keeps the
                  // Korean label in its own case below.
                  small.setLetterSpacing(QFont::AbsoluteSpacing, lang.code == "ko" ? 0 : 1.6);
                  p.setFont(small);
                  p.setPen(colour::kAccent);
                  // The label box starts one pixel right of the "ZEF" box (65 against 64), with
                  // the same 94 width.
                  p.drawText(QRectF(65, 40, 94, 16), Qt::AlignLeft | Qt::AlignVCenter,
                             lang.code == "ko" ? lang.Label("Manager") : lang.Label("Manager").toUpper());
                }};
  // The label is drawn from x 1 across the full bitmap height. It follows the logo's rule:
  // uppercase with 0.8 spacing except for "ko".
  out[kModelLabel] = {
      QSize(kModelLabelWidth, kModelLabelHeight), [&lang](QPainter& p, QSizeF s) {
        QFont font = SkinFont(lang, 11, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, lang.code == "ko" ? 0 : 0.8);
        p.setFont(font);
        p.setPen(colour::kMutedInk);
        p.drawText(QRectF(QPointF(1, 0), s), Qt::AlignLeft | Qt::AlignVCenter,
                   lang.code == "ko" ? lang.Label("Player model") : lang.Label("Player model").toUpper());
      }};

  // The top rule, added after the tile's bottom rule, gives the band a line on both edges.
  out[kPaneHeader] = {QSize(8, kPaneHeaderHeight), [](QPainter& p, QSizeF s) {
                        HorizontalTile(p, s, QColor(0xF7, 0xF9, 0xFC), QColor(0xEE, 0xF2, 0xF7),
                                       colour::kLine);
                        p.fillRect(QRectF(0, 0, s.width(), 1), colour::kLine);
                      }};
  // Four dots at y 16.5, 21.5, 26.5 and 31.5, centred on the 48-high bitmap around y 24.
  out[kSplitter] = {QSize(kSplitterWidth, 48), [](QPainter& p, QSizeF s) {
                      p.fillRect(QRectF(QPointF(0, 0), s), colour::kContent);
                      p.setRenderHint(QPainter::Antialiasing);
                      p.setPen(Qt::NoPen);
                      p.setBrush(colour::kMutedInk.lighter(150));
                      for (int i = 0; i < 4; ++i)
                        p.drawEllipse(QPointF(s.width() / 2, 16.5 + i * 5), 1.0, 1.0);
                    }};
  // A flat 8 by 8 fill in kContent.
  out[kContentTile] = {QSize(8, 8),
                       [](QPainter& p, QSizeF s) { p.fillRect(QRectF(QPointF(0, 0), s), colour::kContent); }};
  // Drawn the same way as kPaneHeader, only at its own height.
  out[kAddressBand] = {QSize(8, kAddressBandHeight), [](QPainter& p, QSizeF s) {
                         HorizontalTile(p, s, QColor(0xF7, 0xF9, 0xFC), QColor(0xEE, 0xF2, 0xF7),
                                        colour::kLine);
                         p.fillRect(QRectF(0, 0, s.width(), 1), colour::kLine);
                       }};
  // A white-to-light gradient with kLine rules on both the first and the last row.
  out[kInfoPanel] = {QSize(8, kInfoPanelHeight), [](QPainter& p, QSizeF s) {
                       QLinearGradient g(0, 0, 0, s.height());
                       g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
                       g.setColorAt(1, QColor(0xF4, 0xF7, 0xFB));
                       p.fillRect(QRectF(QPointF(0, 0), s), g);
                       p.fillRect(QRectF(0, 0, s.width(), 1), colour::kLine);
                       p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), colour::kLine);
                     }};
  // A flat fill with only a top rule.
  out[kStatusTile] = {QSize(8, kStatusHeight), [](QPainter& p, QSizeF s) {
                        p.fillRect(QRectF(QPointF(0, 0), s), QColor(0xF4, 0xF6, 0xF9));
                        p.fillRect(QRectF(0, 0, s.width(), 1), colour::kLine);
                      }};
  // A kLine column beside a white column, inset 4 pixels at top and bottom, so it reads as a
  // groove. The status bar must be more than 8 high for the columns to show.
  out[kStatusSeparator] = {QSize(2, kStatusHeight), [](QPainter& p, QSizeF s) {
                             p.fillRect(QRectF(QPointF(0, 0), s), QColor(0xF4, 0xF6, 0xF9));
                             p.fillRect(QRectF(0, 4, 1, s.height() - 8), colour::kLine);
                             p.fillRect(QRectF(1, 4, 1, s.height() - 8), Qt::white);
                           }};
}

// version is captured by value, while lang is captured by reference.
void AddSplashBitmap(std::map<int, Bitmap>& out, const Language& lang, const QString& version) {
  out[kSplash] = {QSize(kSplashWidth, kSplashHeight), [&lang, version](QPainter& p, QSizeF s) {
                    p.setRenderHint(QPainter::Antialiasing);
                    // The gradient runs diagonally from the top left corner to the bottom right
                    // one.
                    QLinearGradient g(0, 0, s.width(), s.height());
                    g.setColorAt(0, colour::kCaptionTop);
                    g.setColorAt(1, colour::kCaptionBottom.darker(115));
                    p.fillRect(QRectF(QPointF(0, 0), s), g);
                    // A soft glow behind the mark.
                    QRadialGradient glow(QPointF(s.width() * 0.78, s.height() * 0.2), s.width() * 0.6);
                    glow.setColorAt(0, QColor(0x14, 0xB8, 0xA6, 70));
                    glow.setColorAt(1, QColor(0x14, 0xB8, 0xA6, 0));
                    p.fillRect(QRectF(QPointF(0, 0), s), glow);
                    // Lyric rows fading out, as a player's display would show them.
                    p.setPen(Qt::NoPen);
                    // Worked values: alpha 30, 24, 18, 12; widths 150, 96, 134, 80; y 62, 82, 102,
                    // 122. Each row ends 40 pixels from the right edge.
                    for (int i = 0; i < 4; ++i) {
                      p.setBrush(QColor(255, 255, 255, 30 - i * 6));
                      const qreal w = 150 - (i % 2) * 46 - i * 8;
                      p.drawRoundedRect(QRectF(s.width() - 40 - w, 62 + i * 20, w, 8), 4, 4);
                    }
                    // The mark is 72 units square at (40, 60).
                    DrawMark(p, QRectF(40, 60, 72, 72));
                    p.setPen(Qt::white);
                    p.setFont(SkinFont(lang, 34, QFont::Bold));
                    // The title is drawn as written, not through Label, so it is the same in every
                    // language.
                    p.drawText(QRectF(40, 150, 440, 44), Qt::AlignLeft | Qt::AlignVCenter,
                               "Halvorn Cantabrix");
                    p.setPen(QColor(0xC9, 0xD6, 0xE8));
                    p.setFont(SkinFont(lang, 15));
                    // The tagline starts one pixel right of the title.
                    p.drawText(QRectF(41, 196, 440, 24), Qt::AlignLeft | Qt::AlignVCenter,
                               lang.Label("ZEF Manager: synced lyrics for your portable player"));
                    p.setPen(QColor(0x8E, 0xA2, 0xBD));
                    p.setFont(SkinFont(lang, 12));
                    // The version text and "Starting..." share a row 44 pixels above the bottom.
                    // The second is right-aligned in a box ending 41 pixels from the right edge.
                    p.drawText(QRectF(41, s.height() - 44, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
                               lang.Label("Version") + " " + version);
                    p.drawText(QRectF(s.width() - 241, s.height() - 44, 200, 20),
                               Qt::AlignRight | Qt::AlignVCenter, lang.Label("Starting..."));
                    // A 4-pixel bar in the glow's colour closes the splash at its bottom edge.
                    p.fillRect(QRectF(0, s.height() - 4, s.width(), 4), QColor(0x14, 0xB8, 0xA6));
                  }};
}

}  // namespace skinart
