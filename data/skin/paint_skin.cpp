// SPDX-License-Identifier: GPL-3.0-or-later
// zef-skin-painter: draws every bitmap of the skin in one language, at
// scales 1 and 2, and writes the resource list that rcc compiles.
//
//   zef-skin-painter --lang en|ko --out DIR [--strings FILE] [--version TEXT]
//
// DIR receives ID.png and ID@2x.png for each bitmap id, strings.tsv (a copy
// of FILE, whose translations also label the bitmaps) and skin.qrc.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>

#include "platform/qt/string_table_file.h"
#include "skin_painter.h"

namespace skinart {

QString Language::Label(const QString& english) const { return labels.value(english, english); }

QFont SkinFont(const Language& lang, int pixel_size, QFont::Weight weight) {
  QFont font;
  if (lang.code == "ko") {
    font.setFamilies({"NanumBarunGothic", "NanumGothic", "DejaVu Sans"});
  } else {
    font.setFamilies({"DejaVu Sans"});
  }
  font.setPixelSize(pixel_size);
  font.setWeight(weight);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace skinart

namespace {

using namespace skinart;

bool Save(const Bitmap& bitmap, int scale, const QString& path) {
  QImage image(bitmap.size * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(scale, scale);
  bitmap.draw(p, QSizeF(bitmap.size));
  p.end();
  return image.save(path, "PNG");
}

}  // namespace

// The program's icon for the desktop's menus, in the icon theme's sizes:
// DIR/NxN/apps/zef-manager.png.
int PaintDesktopIcons(const QString& dir) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // A small margin, as icon themes leave; at least one pixel.
    const qreal margin = std::max(1.0, size / 16.0);
    skinart::DrawMark(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    p.end();
    if (!QDir().mkpath(folder) || !image.save(folder + "/zef-manager.png", "PNG")) {
      std::fprintf(stderr, "zef-skin-painter: cannot write %s/zef-manager.png\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == "--desktop-icons") return PaintDesktopIcons(args[2]);
  Language lang{"en", {}};
  QString out_dir;
  QString strings;
  QString version = "0";
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--lang")
      lang.code = args[i + 1];
    else if (args[i] == "--out")
      out_dir = args[i + 1];
    else if (args[i] == "--strings")
      strings = args[i + 1];
    else if (args[i] == "--version")
      version = args[i + 1];
  }
  if (out_dir.isEmpty()) {
    std::fprintf(stderr,
                 "usage: zef-skin-painter --lang en|ko --out DIR [--strings FILE] [--version TEXT]\n");
    return 2;
  }
  if (!strings.isEmpty()) lang.labels = zef::ReadStringTable(strings);

  std::map<int, Bitmap> bitmaps;
  AddWindowBitmaps(bitmaps, lang);
  AddButtonBitmaps(bitmaps, lang);
  AddSplashBitmap(bitmaps, lang, version);

  QString qrc = "<RCC>\n  <qresource prefix=\"/skin\">\n";
  for (const auto& [id, bitmap] : bitmaps) {
    for (int scale : {1, 2}) {
      const QString name = QString::number(id) + (scale == 2 ? "@2x" : "") + ".png";
      if (!Save(bitmap, scale, out_dir + "/" + name)) {
        std::fprintf(stderr, "zef-skin-painter: cannot write %s\n", qPrintable(out_dir + "/" + name));
        return 1;
      }
      qrc += "    <file>" + name + "</file>\n";
    }
  }
  qrc += "  </qresource>\n";
  if (!strings.isEmpty()) {
    QFile::remove(out_dir + "/strings.tsv");
    if (!QFile::copy(strings, out_dir + "/strings.tsv")) {
      std::fprintf(stderr, "zef-skin-painter: cannot copy %s\n", qPrintable(strings));
      return 1;
    }
    qrc += "  <qresource prefix=\"/strings\">\n    <file>strings.tsv</file>\n  </qresource>\n";
  }
  qrc += "</RCC>\n";
  QFile file(out_dir + "/skin.qrc");
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(qrc.toUtf8()) < 0) {
    std::fprintf(stderr, "zef-skin-painter: cannot write skin.qrc\n");
    return 1;
  }
  return 0;
}
