// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/browser_icons.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace zef {
namespace {

using Painter = std::function<void(QPainter&)>;

// Draws `paint` (which works on a 32 x 32 canvas) at the usual icon sizes.
QIcon Make(const Painter& paint) {
  // Adds 6 sizes at 2 pixel ratios, which makes 12 pixmaps. For size 16 at ratio 2, the pixmap is
  // 32 x 32 pixels with ratio 2, and the 16/32 = 0.5 scale maps the 32-unit canvas onto 16 logical
  // pixels.
  QIcon icon;
  for (int size : {16, 20, 24, 32, 48, 64}) {
    for (qreal ratio : {1.0, 2.0}) {
      QPixmap pm(QSize(size, size) * ratio);
      // The pixmap is filled with transparency first, so that only what `paint` draws shows.
      pm.fill(Qt::transparent);
      pm.setDevicePixelRatio(ratio);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      p.scale(size / 32.0, size / 32.0);
      paint(p);
      // Painting is ended before the pixmap is handed to the icon.
      p.end();
      icon.addPixmap(pm);
    }
  }
  return icon;
}

// Draws the back with its tab, then a white sheet, then the front flap. The open flap is a slanted
// shape and the closed flap a rounded rectangle, both filled with a vertical gradient.
void FolderShape(QPainter& p, bool open) {
  const QColor back(0xD9, 0xA4, 0x2E);
  const QColor front(0xF2, 0xC2, 0x4F);
  QPainterPath tab;
  tab.moveTo(2, 8);
  tab.lineTo(2, 6.5);
  tab.quadTo(2, 5, 3.5, 5);
  tab.lineTo(11, 5);
  tab.lineTo(14, 8);
  tab.lineTo(28.5, 8);
  tab.quadTo(30, 8, 30, 9.5);
  tab.lineTo(30, 26);
  tab.lineTo(2, 26);
  tab.closeSubpath();
  p.setPen(QPen(back.darker(125), 1));
  p.setBrush(back);
  p.drawPath(tab);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawRect(QRectF(5, 10, 22, 12));
  QPainterPath flap;
  if (open) {
    flap.moveTo(6, 13);
    flap.lineTo(31, 13);
    flap.lineTo(27, 26.5);
    flap.lineTo(2, 26.5);
  } else {
    flap.addRoundedRect(QRectF(2, 11.5, 28, 15), 1.5, 1.5);
  }
  QLinearGradient g(0, 11, 0, 27);
  g.setColorAt(0, front.lighter(108));
  g.setColorAt(1, front);
  p.setPen(QPen(back.darker(115), 1));
  p.setBrush(g);
  p.drawPath(flap.simplified());
}

// Takes the text after the last dot and keeps its first three letters, lowercased. "song.OGG"
// gives "ogg" (green) and "a.wmav" gives "wma" (orange). A name with no dot uses its own first
// three letters, and anything else is blue.
QColor NoteColour(const QString& name) {
  QString ext = name.section('.', -1).left(3).toLower();
  if (ext == "ogg") return QColor(0x3F, 0x9E, 0x4D);
  if (ext == "wma") return QColor(0xDB, 0x72, 0x24);
  return QColor(0x2F, 0x6F, 0xD0);
}

// A page with a folded corner, and in `colour` two note heads, two stems and a beam joining them.
void MusicShape(QPainter& p, const QColor& colour) {
  QPainterPath page;
  page.moveTo(6, 2.5);
  page.lineTo(20, 2.5);
  page.lineTo(26.5, 9);
  page.lineTo(26.5, 29.5);
  page.lineTo(6, 29.5);
  page.closeSubpath();
  p.setPen(QPen(QColor(0x9A, 0xA3, 0xAE), 1));
  p.setBrush(QColor(0xFB, 0xFC, 0xFD));
  p.drawPath(page);
  QPainterPath corner;
  corner.moveTo(20, 2.5);
  corner.lineTo(20, 9);
  corner.lineTo(26.5, 9);
  p.setBrush(QColor(0xE1, 0xE5, 0xEA));
  p.drawPath(corner);
  // A pair of beamed notes.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(8.5, 20.5, 6, 4.6));
  p.drawEllipse(QRectF(16.5, 18.5, 6, 4.6));
  p.drawRect(QRectF(13, 11.5, 1.7, 11));
  p.drawRect(QRectF(21, 9.5, 1.7, 11));
  QPainterPath beam;
  beam.moveTo(13, 11.5);
  beam.lineTo(22.7, 9.5);
  beam.lineTo(22.7, 12.3);
  beam.lineTo(13, 14.3);
  p.drawPath(beam);
}

// A rounded body with a gradient, a green light and four slots spaced 3 units apart.
void DriveBody(QPainter& p, const QColor& colour) {
  QLinearGradient g(0, 10, 0, 24);
  g.setColorAt(0, colour.lighter(125));
  g.setColorAt(1, colour);
  p.setPen(QPen(colour.darker(140), 1));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(2.5, 10.5, 27, 13), 2.5, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3C, 0xC8, 0x5A));
  p.drawRoundedRect(QRectF(23, 18.5, 3.5, 2), 1, 1);
  p.setBrush(colour.darker(130));
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(6 + i * 3, 18, 1.4, 3));
}

// A dark frame, a gradient screen and a stand. Callers draw on top of the screen area, which runs
// from 4.5 to 27.5 across and 6.5 to 21.5 down.
void MonitorShape(QPainter& p, const QColor& screen) {
  p.setPen(QPen(QColor(0x45, 0x4B, 0x55), 1));
  p.setBrush(QColor(0x5A, 0x61, 0x6C));
  p.drawRoundedRect(QRectF(2.5, 4.5, 27, 19), 2, 2);
  QLinearGradient g(0, 6, 0, 21);
  g.setColorAt(0, screen.lighter(135));
  g.setColorAt(1, screen);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRect(QRectF(4.5, 6.5, 23, 15));
  p.setBrush(QColor(0x5A, 0x61, 0x6C));
  p.drawRect(QRectF(13.5, 23.5, 5, 3.5));
  p.drawRoundedRect(QRectF(9, 26.5, 14, 2.5), 1, 1);
}

// Icons are keyed by name in a function-local hash. `paint` is used only the first time a key is
// asked for; later calls return the stored icon.
QIcon Cached(const QString& key, const Painter& paint) {
  static QHash<QString, QIcon> cache;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, Make(paint));
  return *it;
}

}  // namespace

QIcon BrowserIcons::Folder() {
  return Cached("folder", [](QPainter& p) { FolderShape(p, false); });
}

QIcon BrowserIcons::OpenFolder() {
  return Cached("folder-open", [](QPainter& p) { FolderShape(p, true); });
}

// The key carries the colour name, so every file whose extension gives the same colour shares one
// icon.
QIcon BrowserIcons::MusicFile(const QString& name) {
  QColor colour = NoteColour(name);
  return Cached("music-" + colour.name(), [colour](QPainter& p) { MusicShape(p, colour); });
}

// The default branch draws a fixed drive for every volume class not named here.
QIcon BrowserIcons::Drive(VolumeClass volume) {
  switch (volume) {
    case VolumeClass::kRemovable:
      return Cached("drive-removable", [](QPainter& p) {
        p.setPen(QPen(QColor(0x8E, 0x95, 0x9F), 1));
        p.setBrush(QColor(0xD5, 0xD9, 0xDE));
        p.drawRect(QRectF(22.5, 12.5, 7, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8E, 0x95, 0x9F));
        p.drawRect(QRectF(25, 14.5, 2, 1.5));
        p.drawRect(QRectF(25, 17, 2, 1.5));
        QLinearGradient g(0, 9, 0, 24);
        g.setColorAt(0, QColor(0x4E, 0x8C, 0xE0));
        g.setColorAt(1, QColor(0x2A, 0x5F, 0xB0));
        p.setPen(QPen(QColor(0x20, 0x4A, 0x8A), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2.5, 9.5, 20, 14), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawRoundedRect(QRectF(6, 14, 10, 4), 1.5, 1.5);
      });
    case VolumeClass::kOptical:
      return Cached("drive-optical", [](QPainter& p) {
        QRadialGradient g(16, 16, 14, 10, 10);
        g.setColorAt(0, QColor(0xF4, 0xF6, 0xF9));
        g.setColorAt(0.6, QColor(0xC9, 0xD3, 0xE6));
        g.setColorAt(1, QColor(0xE6, 0xD9, 0xF2));
        p.setPen(QPen(QColor(0x8E, 0x95, 0x9F), 1));
        p.setBrush(g);
        p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
        p.setBrush(QColor(0xB8, 0xBF, 0xC9));
        p.drawEllipse(QPointF(16, 16), 4.5, 4.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 2, 2);
      });
    case VolumeClass::kNetwork:
      // The drive body is drawn 4 units higher between save and restore, so the shift does not
      // move the cable and plug drawn below it.
      return Cached("drive-network", [](QPainter& p) {
        p.save();
        p.translate(0, -4);
        DriveBody(p, QColor(0x7D, 0x86, 0x92));
        p.restore();
        p.setPen(QPen(QColor(0x2F, 0x6F, 0xD0), 2));
        p.drawLine(QPointF(16, 20), QPointF(16, 27));
        p.drawLine(QPointF(6, 27.5), QPointF(26, 27.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2F, 0x6F, 0xD0));
        p.drawRoundedRect(QRectF(13, 25, 6, 5), 1, 1);
      });
    default:
      return Cached("drive-fixed", [](QPainter& p) { DriveBody(p, QColor(0x8A, 0x93, 0x9E)); });
  }
}

// Four small squares in a 2 x 2 grid, 5 units apart, sit on the screen.
QIcon BrowserIcons::Desktop() {
  return Cached("desktop", [](QPainter& p) {
    MonitorShape(p, QColor(0x2A, 0x7F, 0xC9));
    p.setBrush(QColor(255, 255, 255, 200));
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 2; ++c) p.drawRoundedRect(QRectF(7 + c * 5, 8.5 + r * 5, 3.5, 3.5), 0.8, 0.8);
    }
  });
}

QIcon BrowserIcons::Computer() {
  return Cached("computer", [](QPainter& p) { MonitorShape(p, QColor(0x3B, 0x9A, 0xB5)); });
}

// A shaded circle with a meridian ellipse, a vertical axis, an equator and two more lines of
// latitude.
QIcon BrowserIcons::Network() {
  return Cached("network", [](QPainter& p) {
    QRadialGradient g(13, 12, 16);
    g.setColorAt(0, QColor(0x6F, 0xB3, 0xF2));
    g.setColorAt(1, QColor(0x23, 0x6E, 0xC4));
    p.setPen(QPen(QColor(0x1B, 0x55, 0x9A), 1));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
    p.setPen(QPen(QColor(255, 255, 255, 190), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 6, 13.5);
    p.drawLine(QPointF(16, 2.5), QPointF(16, 29.5));
    p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
    p.drawLine(QPointF(5, 9.5), QPointF(27, 9.5));
    p.drawLine(QPointF(5, 22.5), QPointF(27, 22.5));
  });
}

}  // namespace zef
