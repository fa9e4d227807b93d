// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/drag_image.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace zef {

// The card lists at most four names, one row each, and a fifth row holds an ellipsis when there
// are more. For example, with ten names and a 20-pixel row the card is 4 × 20 + 8 + 20 = 108
// pixels tall.
QPixmap MakeDragImage(const QIcon& icon, const std::vector<QString>& names, const QFont& font, qreal ratio) {
  constexpr int kShown = 4;
  const int lines = std::min<int>(static_cast<int>(names.size()), kShown);
  QFontMetrics fm(font);
  const int line_height = std::max(20, fm.height() + 4);
  int text_width = 0;
  for (int i = 0; i < lines; ++i) text_width = std::max(text_width, fm.horizontalAdvance(names[i]));
  // The text area is capped at 320 pixels. With more than one name, 18 more pixels go to the count
  // badge, and the card is drawn 12 pixels narrower so that the badge overhangs its top-right
  // corner.
  const int width = std::min(320, text_width + 40) + (names.size() > 1 ? 18 : 0);
  const int height = lines * line_height + 8 + (static_cast<int>(names.size()) > kShown ? line_height : 0);
  // The buffer is sized in device pixels, then given the ratio, so all painting below uses logical
  // pixels and stays sharp on dense screens.
  QPixmap pm(QSize(width, height) * ratio);
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x2F, 0x6F, 0xD0, 200), 1));
  p.setBrush(QColor(0xE8, 0xF0, 0xFB, 225));
  p.drawRoundedRect(QRectF(0.5, 0.5, width - 1 - (names.size() > 1 ? 12 : 0), height - 1), 5, 5);
  p.setFont(font);
  p.setPen(QColor(0x1D, 0x2B, 0x3A));
  for (int i = 0; i < lines; ++i) {
    const int y = 4 + i * line_height;
    if (i == 0) icon.paint(&p, QRect(6, y + (line_height - 16) / 2, 16, 16));
    p.drawText(QRect(28, y, width - 40, line_height), Qt::AlignVCenter | Qt::AlignLeft,
               fm.elidedText(names[i], Qt::ElideMiddle, width - 46));
  }
  if (static_cast<int>(names.size()) > kShown) {
    p.setPen(QColor(0x5B, 0x66, 0x72));
    p.drawText(QRect(28, 4 + lines * line_height, width - 40, line_height), Qt::AlignVCenter,
               QString::fromUtf8("\u2026"));
  }
  if (names.size() > 1) {
    QString count = QString::number(names.size());
    // The badge is at least 18 pixels wide and widens with the number of digits.
    const int d = std::max(18, fm.horizontalAdvance(count) + 8);
    QRectF badge(width - d, 0, d, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0x3B, 0x2F));
    p.drawRoundedRect(badge, 9, 9);
    p.setPen(Qt::white);
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(badge, Qt::AlignCenter, count);
  }
  return pm;
}

}  // namespace zef
