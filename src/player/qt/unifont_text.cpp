// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/unifont_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cstdio>

namespace zef {

namespace {

constexpr char kFamily[] = "Unifont";
// Where Debian's fonts-unifont puts it, for a font configuration that does
// not list it.
constexpr char kFontFile[] = "/usr/share/fonts/opentype/unifont/unifont.otf";

QFont MakeFont() {
  QFont font(QString::fromLatin1(kFamily));
  font.setPixelSize(UnifontText::kHeight);
  // With no antialiasing and no font merging, the pixels are Unifont's own and missing glyphs are
  // not taken from other fonts.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  // When resolving the family does not give Unifont, the known font file is registered and the
  // check is made again. If it still fails, a warning goes to stderr and the substitute font is
  // kept.
  if (QFontInfo(font).family() != QLatin1String(kFamily)) {
    QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
    if (QFontInfo(font).family() != QLatin1String(kFamily)) {
      std::fprintf(stderr, "zef: GNU Unifont is not installed (fonts-unifont); the player display uses %s\n",
                   qPrintable(QFontInfo(font).family()));
    }
  }
  return font;
}

}  // namespace

const QFont& UnifontText::Font() {
  // Built once on the first call, so the font lookup and any warning happen only once.
  static const QFont font = MakeFont();
  return font;
}

bool UnifontText::Available() { return QFontInfo(Font()).family() == QLatin1String(kFamily); }

int UnifontText::Width(const QString& text) { return QFontMetrics(Font()).horizontalAdvance(text); }

void UnifontText::Draw(QPainter& painter, QPoint top_left, const QString& text) {
  painter.save();
  painter.setFont(Font());
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  // drawText places text by its baseline, so adding the ascent puts the top of the 16-pixel cell
  // at top_left.
  painter.drawText(QPoint(top_left.x(), top_left.y() + QFontMetrics(Font()).ascent()), text);
  painter.restore();
}

}  // namespace zef
