// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/desktop_style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

#include "shell/skin_metrics.h"

namespace zef {

namespace {

// Fusion without the stock icons on dialog buttons, which clash with the
// skin.
class DesktopStyle : public QProxyStyle {
 public:
  // The proxy takes ownership of the Fusion style made by the factory.
  DesktopStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // Returning 0 drops the icons on dialog box buttons; every other hint goes to Fusion
    // unchanged.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

// Families are tried in order: DejaVu Sans first, then the two Nanum families for glyphs it lacks.
// The size is set in pixels, not points.
QFont SkinFont(int pixel_size, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setFamilies(
      {QStringLiteral("DejaVu Sans"), QStringLiteral("NanumBarunGothic"), QStringLiteral("NanumGothic")});
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}

void ApplyDesktopStyle(QApplication& app) {
  // The application takes ownership of the style.
  app.setStyle(new DesktopStyle);
  const QColor ink(skin::kInkColour);
  const QColor accent(skin::kAccentColour);
  // Starts from a default palette and sets only the roles the skin needs; the disabled text roles
  // all share one grey.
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
  // This 12-pixel font is the default for the whole application; widgets that set SkinFont
  // themselves override it.
  app.setFont(SkinFont(12));
}

}  // namespace zef
