// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <map>

// The painter of the skin: every bitmap is drawn once per scale (1 and 2)
// in logical pixels, so the @2x files are sharp and not enlarged copies.
namespace skinart {

using Draw = std::function<void(QPainter&, QSizeF)>;

// One bitmap of the skin by its id.
struct Bitmap {
  QSize size;  // logical pixels
  Draw draw;
};

// The language the bitmaps' labels are written in ("en" or "ko").
struct Language {
  QString code;
  // The label for an English text; the English text when there is none.
  QString Label(const QString& english) const;
  QHash<QString, QString> labels;
};

// The skin's palette.
namespace colour {
inline const QColor kCaptionTop{0x2A, 0x41, 0x5E};
inline const QColor kCaptionBottom{0x1C, 0x2C, 0x42};
inline const QColor kCaptionInk{0xDD, 0xE5, 0xF0};
inline const QColor kInk{0x1F, 0x29, 0x37};
inline const QColor kMutedInk{0x5B, 0x66, 0x77};
inline const QColor kAccent{0x25, 0x63, 0xEB};
inline const QColor kAccentDark{0x1D, 0x4E, 0xD8};
inline const QColor kTeal{0x14, 0xB8, 0xA6};
inline const QColor kDanger{0xE5, 0x48, 0x4D};
inline const QColor kHeaderTop{0xFF, 0xFF, 0xFF};
inline const QColor kHeaderBottom{0xF2, 0xF5, 0xF9};
inline const QColor kToolbar{0xEB, 0xEF, 0xF5};
inline const QColor kLine{0xD3, 0xDA, 0xE3};
inline const QColor kContent{0xE7, 0xEC, 0xF2};
inline const QColor kHover{0xDC, 0xE4, 0xEF};
inline const QColor kPressed{0xC8, 0xD4, 0xE5};
inline const QColor kOn{0xD6, 0xE4, 0xFD};
}  // namespace colour

// The sans font of the skin at a pixel size.
QFont SkinFont(const Language& lang, int pixel_size, QFont::Weight weight = QFont::Normal);

// The line icons of the command buttons, drawn into `box` (a square).
enum class Icon {
  kMark,
  kSearch,
  kDelete,
  kEditor,
  kPreview,
  kRefresh,
  kSetup,
  kAbout,
  kEdit,
  kDone,
  kImport,
  kSend,
  kClose
};
void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& ink);

// The program's mark: a rounded square with a note and lyric lines.
void DrawMark(QPainter& p, const QRectF& box);

// Adds the bitmaps of each area to `out`.
void AddWindowBitmaps(std::map<int, Bitmap>& out, const Language& lang);
void AddButtonBitmaps(std::map<int, Bitmap>& out, const Language& lang);
void AddSplashBitmap(std::map<int, Bitmap>& out, const Language& lang, const QString& version);

}  // namespace skinart
