// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/status_bar.h"

#include <QPainter>

#include "platform/qt/skin.h"
#include "shell/skin_metrics.h"

namespace zef {

namespace {

// Width kept clear at the right for the size grip; no part's right edge goes past width() -
// kGripRoom.
constexpr int kGripRoom = 14;

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void StatusBar::SetPartEdges(const std::array<int, 3>& edges) {
  edges_ = edges;
  update();
}

void StatusBar::SetText(int part, const QString& text) {
  // Parts outside 0..2 are ignored, and an unchanged text skips the repaint.
  if (part < 0 || part >= 3 || texts_[part] == text) return;
  texts_[part] = text;
  update();
}

QString StatusBar::Text(int part) const { return part >= 0 && part < 3 ? texts_[part] : QString(); }

void StatusBar::Clear() {
  for (int i = 0; i < 3; ++i) SetText(i, QString());
}

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(rect(), Skin::Get().Bitmap(skin::kStatusTile));
  // The window's size grip lies under the right end.
  p.drawPixmap(width() - skin::kGripSize, height() - skin::kGripSize, Skin::Get().Bitmap(skin::kSizeGrip));
  const QPixmap separator = Skin::Get().Bitmap(skin::kStatusSeparator);
  p.setPen(QColor(skin::kMutedInkColour));
  int left = 0;
  for (int i = 0; i < 3; ++i) {
    // Each part runs from one past the previous edge to its own, clamped short of the grip. With
    // edges {200, 400, 900} in a 500-wide bar the parts are 0..200, 201..400 and 401..486. A part
    // with no width is skipped, and left does not advance.
    const int right = std::min(edges_[i], width() - kGripRoom);
    if (right <= left) continue;
    // 8 pixels of padding on each side; the text is elided in the middle to fit the rest.
    const QRect text(left + 8, 0, right - left - 16, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(texts_[i], Qt::ElideMiddle, text.width()));
    // Only the first two parts get a separator at their right edge.
    if (i < 2) p.drawPixmap(QPoint(right - 1, 0), separator);
    left = right + 1;
  }
}

}  // namespace zef
