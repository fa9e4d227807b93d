// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/info_panel.h"

#include <QPainter>

#include "platform/qt/skin.h"
#include "shell/qt/desktop_style.h"
#include "shell/skin_metrics.h"

namespace zef {

// paintEvent covers the whole rectangle with the skin bitmap, so no background is painted first.
InfoPanel::InfoPanel(QWidget* parent) : ShellPanel(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void InfoPanel::SetSong(const QString& singer, const QString& title) {
  singer_ = singer;
  title_ = title;
  // Only stores the texts and asks for a repaint.
  update();
}

void InfoPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(rect(), Skin::Get().Bitmap(skin::kInfoPanel));
  p.setPen(QColor(skin::kPaneBorderColour));
  p.drawRect(rect().adjusted(0, 0, -1, -1));

  const QColor muted(skin::kMutedInkColour);
  const QColor ink(skin::kInkColour);
  QFont heading = SkinFont(11, true);
  heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  p.setFont(heading);
  p.setPen(muted);
  // The heading is upper-cased after translation, at 11 pixels bold with a little letter spacing.
  p.drawText(QRect(12, 8, width() - 24, 16), Qt::AlignLeft | Qt::AlignVCenter, Tr("Selected song").toUpper());

  const int label_width = 56;
  const struct {
    const char* label;
    const QString& value;
    int y;
  } rows[] = {{"Singer", singer_, 32}, {"Title", title_, 56}};
  for (const auto& row : rows) {
    p.setFont(SkinFont(12));
    p.setPen(muted);
    p.drawText(QRect(12, row.y, label_width, 20), Qt::AlignLeft | Qt::AlignVCenter, Tr(row.label));
    const QRect value(12 + label_width, row.y, width() - 24 - label_width, 20);
    // An empty value shows a muted dash in regular weight; a filled one is bold ink, cut off at
    // the right to fit. For example, a 300-pixel-wide panel leaves 300 - 24 - 56 = 220 pixels.
    p.setFont(SkinFont(12, !row.value.isEmpty()));
    p.setPen(row.value.isEmpty() ? muted : ink);
    const QString text = row.value.isEmpty() ? QStringLiteral("\u2014") : row.value;
    p.drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(text, Qt::ElideRight, value.width()));
  }
}

}  // namespace zef
