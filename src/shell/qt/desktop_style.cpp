// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/desktop_style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

#include "shell/skin_metrics.h"

namespace zef {

QFont SkinFont(int pixel_size, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setFamilies(
      {QStringLiteral("DejaVu Sans"), QStringLiteral("NanumBarunGothic"), QStringLiteral("NanumGothic")});
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}

void ApplyDesktopStyle(QApplication& app) {
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const QColor ink(skin::kInkColour);
  const QColor accent(skin::kAccentColour);
  QPalette p;
  p.setColor(QPalette::Window, QColor(0xF3, 0xF5, 0xF8));
  p.setColor(QPalette::WindowText, ink);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(0xF6, 0xF8, 0xFB));
  p.setColor(QPalette::Text, ink);
  p.setColor(QPalette::Button, QColor(0xF7, 0xF9, 0xFC));
  p.setColor(QPalette::ButtonText, ink);
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(0x1F, 0x29, 0x37));
  p.setColor(QPalette::ToolTipText, Qt::white);
  p.setColor(QPalette::PlaceholderText, QColor(skin::kMutedInkColour));
  p.setColor(QPalette::Link, accent);
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9A, 0xA3, 0xAF));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9A, 0xA3, 0xAF));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9A, 0xA3, 0xAF));
  app.setPalette(p);
  app.setFont(SkinFont(12));
}

}  // namespace zef
