// SPDX-License-Identifier: GPL-3.0-or-later
// Faces of the main window's buttons. A push button's bitmap holds its faces
// side by side: normal, pressed, hover; a two-state button's: normal, on,
// hover, on and hover. Backgrounds are transparent where the band behind
// the button shows through.
#include <QtMath>
#include <algorithm>

#include "shell/skin_metrics.h"
#include "skin_painter.h"

namespace skinart {

namespace {

using namespace zef::skin;

// The five looks a button can take; the arrays below, not this enum's order, fix where each face
// sits in a bitmap.
enum class Face { kNormal, kPressed, kHover, kOn, kOnHover };

// The order of the faces in a bitmap.
const Face kPushFaces[] = {Face::kNormal, Face::kPressed, Face::kHover};
// A two-state button's bitmap is four faces wide; its pressed look is not drawn, so kPressed never
// reaches its draw callback.
const Face kToggleFaces[] = {Face::kNormal, Face::kOn, Face::kHover, Face::kOnHover};

// Builds a bitmap N faces wide and calls `draw` once per face with that face's box at x = i × face
// width. For example, a 100×40 face with kPushFaces gives a 300×40 bitmap, and the hover face
// lands in x 200..300. The clip keeps a face from spilling into its neighbour. save/restore keeps
// the render hints, pens and brushes a callback sets from carrying into the next face.
template <size_t N>
Bitmap Faces(QSize face, const Face (&faces)[N], std::function<void(QPainter&, QRectF, Face)> draw) {
  return {QSize(face.width() * int(N), face.height()), [face, faces, draw](QPainter& p, QSizeF) {
            for (size_t i = 0; i < N; ++i) {
              QRectF box(i * face.width(), 0, face.width(), face.height());
              p.save();
              p.setClipRect(box);
              draw(p, box, faces[i]);
              p.restore();
            }
          }};
}

// Draws one of the four caption glyphs in a figure about 9 px across, centred on the box; any
// other id draws nothing. save/restore hands the caller's painter back with its pen and brush
// unchanged.
void CaptionGlyph(QPainter& p, int id, const QRectF& box, const QColor& ink) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const QPointF c = box.center();
  switch (id) {
    case kMinimiseFace:
      p.drawLine(QPointF(c.x() - 4.5, c.y() + 3.5), QPointF(c.x() + 4.5, c.y() + 3.5));
      break;
    case kMaximiseFace:
      p.drawRoundedRect(QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9), 1.2, 1.2);
      break;
    // A 7×7 square set down and to the left, plus two lines tracing the top-right corner of a
    // second square behind it.
    case kRestoreFace:
      p.drawRoundedRect(QRectF(c.x() - 4.5, c.y() - 2.5, 7, 7), 1.0, 1.0);
      p.drawLine(QPointF(c.x() - 2.5, c.y() - 4.5), QPointF(c.x() + 4.5, c.y() - 4.5));
      p.drawLine(QPointF(c.x() + 4.5, c.y() - 4.5), QPointF(c.x() + 4.5, c.y() + 2.5));
      break;
    case kCloseFace:
      p.drawLine(QPointF(c.x() - 4, c.y() - 4), QPointF(c.x() + 4, c.y() + 4));
      p.drawLine(QPointF(c.x() + 4, c.y() - 4), QPointF(c.x() - 4, c.y() + 4));
      break;
  }
  p.restore();
}

// The normal face is the glyph alone on a transparent background. Hover and pressed faces get a
// rounded fill and white ink. Close uses the danger colour, darkened by 120 when pressed; the
// other buttons use translucent white, alpha 40 on hover and 70 when pressed.
Bitmap CaptionButton(int id) {
  return Faces(
      QSize(kCaptionButtonSize, kCaptionButtonSize), kPushFaces, [id](QPainter& p, QRectF box, Face f) {
        p.setRenderHint(QPainter::Antialiasing);
        QColor ink = colour::kCaptionInk;
        if (f != Face::kNormal) {
          QColor back =
              id == kCloseFace ? colour::kDanger : QColor(255, 255, 255, f == Face::kPressed ? 70 : 40);
          if (id == kCloseFace && f == Face::kPressed) back = back.darker(120);
          p.setPen(Qt::NoPen);
          p.setBrush(back);
          p.drawRoundedRect(box.adjusted(0, 0, 0, 0), 4, 4);
          ink = Qt::white;
        }
        CaptionGlyph(p, id, box, ink);
      });
}

// The backing is inset 1.5 px so that its 1 px edge is not cut off by the face's clip. A primary
// button is filled on every face, normal included, with an edge 12% darker than the fill. A plain
// button returns early on its normal face and stays transparent. Only its on faces get an edge;
// the default QColor is invalid, so the other faces draw with no pen.
void FaceBackground(QPainter& p, const QRectF& box, Face f, bool primary) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
  QColor fill;
  QColor edge;
  if (primary) {
    fill = f == Face::kPressed ? colour::kAccentDark
                               : (f == Face::kHover ? colour::kAccent.lighter(110) : colour::kAccent);
    edge = fill.darker(112);
  } else {
    switch (f) {
      case Face::kNormal:
        return;
      case Face::kHover:
        fill = colour::kHover;
        break;
      case Face::kPressed:
        fill = colour::kPressed;
        break;
      case Face::kOn:
        fill = colour::kOn;
        edge = colour::kAccent.lighter(150);
        break;
      case Face::kOnHover:
        fill = colour::kOn.darker(106);
        edge = colour::kAccent.lighter(140);
        break;
    }
  }
  p.setPen(edge.isValid() ? QPen(edge, 1.0) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawRoundedRect(r, 6, 6);
}

// A command button of the toolbar: icon and label side by side, as wide as
// its label needs (at least kToolButtonWidth).
Bitmap ToolButton(Icon icon, const QString& label, bool toggle, bool primary, const QFont& font) {
  // Centres the group of 20 px icon, 8 px gap and label within the box. For example, a 60 px label
  // in a 120 px box gives a group width of 88, so left = 16 and the text starts at 44.
  auto draw = [icon, label, primary, font](QPainter& p, QRectF box, Face f) {
    p.setFont(font);
    FaceBackground(p, box, f, primary);
    const bool on = f == Face::kOn || f == Face::kOnHover;
    const QColor ink = primary ? QColor(Qt::white) : (on ? colour::kAccentDark : colour::kInk);
    const QColor icon_ink = primary ? QColor(Qt::white) : colour::kAccent;
    const QFontMetricsF metrics(font);
    const qreal text_width = metrics.horizontalAdvance(label);
    const qreal width = 20 + 8 + text_width;
    const qreal left = box.left() + (box.width() - width) / 2;
    DrawIcon(p, icon, QRectF(left, box.top() + (box.height() - 20) / 2, 20, 20), icon_ink);
    p.setPen(ink);
    p.drawText(QRectF(left + 28, box.top(), text_width + 2, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
               label);
  };
  // The 56 px on top of the label covers the 28 px of icon and gap plus 14 px margin on each side.
  // For example, a 50 px label asks for 106 px, unless kToolButtonWidth is larger.
  const int text_width = qCeil(QFontMetricsF(font).horizontalAdvance(label));
  const QSize face(std::max(kToolButtonWidth, text_width + 56), kToolButtonHeight);
  return toggle ? Faces(face, kToggleFaces, draw) : Faces(face, kPushFaces, draw);
}

// A button of the sync editor's bar: smaller, icon and label side by side,
// or the icon alone (`label` empty).
Bitmap BarButton(Icon icon, const QString& label, bool primary, const QFont& font) {
  // Same layout as the tool button at a smaller scale: 16 px icon and 6 px gap. With an empty
  // label only the icon is centred, and no text is drawn.
  auto draw = [icon, label, primary, font](QPainter& p, QRectF box, Face f) {
    p.setFont(font);
    FaceBackground(p, box, f, primary);
    const QColor ink = primary ? QColor(Qt::white) : colour::kInk;
    const QColor icon_ink = primary ? QColor(Qt::white) : colour::kAccent;
    const QFontMetricsF metrics(font);
    const qreal text_width = label.isEmpty() ? 0 : metrics.horizontalAdvance(label);
    const qreal width = 16 + (label.isEmpty() ? 0 : 6 + text_width);
    const qreal left = box.left() + (box.width() - width) / 2;
    DrawIcon(p, icon, QRectF(left, box.top() + (box.height() - 16) / 2, 16, 16), icon_ink);
    if (label.isEmpty()) return;
    p.setPen(ink);
    p.drawText(QRectF(left + 22, box.top(), text_width + 2, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
               label);
  };
  // A labelled button is the label plus 36 px: 22 px of icon and gap and 7 px margin each side. An
  // icon-only button takes the fixed kBarIconButtonWidth.
  const int text_width = label.isEmpty() ? 0 : qCeil(QFontMetricsF(font).horizontalAdvance(label));
  const QSize face(label.isEmpty() ? kBarIconButtonWidth : text_width + 36, kBarButtonHeight);
  return Faces(face, kPushFaces, draw);
}

// A button of the header: icon above its label.
Bitmap HeaderButton(Icon icon, const QString& label) {
  // A 24 px icon centred 8 px below the top, with the label in a 16 px row starting 36 px down. No
  // font is set here, so the text uses whatever font the painter holds; WithFont supplies it.
  return Faces(QSize(kHeaderButtonWidth, kHeaderButtonHeight), kPushFaces,
               [icon, label](QPainter& p, QRectF box, Face f) {
                 FaceBackground(p, box, f, false);
                 DrawIcon(p, icon, QRectF(box.center().x() - 12, box.top() + 8, 24, 24), colour::kAccent);
                 p.setPen(colour::kInk);
                 p.drawText(QRectF(box.left(), box.top() + 36, box.width(), 16), Qt::AlignCenter, label);
               });
}

// Draws with the label font of the language set on the painter first.
Bitmap WithFont(Bitmap b, QFont font) {
  // The old draw is copied into the new closure's capture. Capturing `b` and calling `b.draw`
  // instead would make the wrapper call itself.
  Draw inner = b.draw;
  b.draw = [inner, font](QPainter& p, QSizeF size) {
    p.setFont(font);
    inner(p, size);
  };
  return b;
}

}  // namespace

// Fills `out` keyed by face id, replacing any bitmap already at that id. The caption buttons draw
// only glyphs, so they take no language font.
void AddButtonBitmaps(std::map<int, Bitmap>& out, const Language& lang) {
  for (int id : {kMinimiseFace, kMaximiseFace, kCloseFace, kRestoreFace}) out[id] = CaptionButton(id);
  const QFont tool = SkinFont(lang, 13);
  const QFont primary = SkinFont(lang, 13, QFont::Bold);
  const QFont header = SkinFont(lang, 12, QFont::Medium);
  out[kMarkFace] = ToolButton(Icon::kMark, lang.Label("ZEF Marking"), false, true, primary);
  out[kSearchFace] = ToolButton(Icon::kSearch, lang.Label("Search"), false, false, tool);
  out[kDeleteFace] = ToolButton(Icon::kDelete, lang.Label("Delete Lyrics"), false, false, tool);
  out[kEditorFace] = ToolButton(Icon::kEditor, lang.Label("Sync Editor"), true, false, tool);
  out[kPreviewFace] = ToolButton(Icon::kPreview, lang.Label("Preview"), true, false, tool);
  out[kRefreshFace] = ToolButton(Icon::kRefresh, lang.Label("Refresh"), false, false, tool);
  out[kEnterEditorFace] = ToolButton(Icon::kEdit, lang.Label("Edit"), false, false, tool);
  out[kLeaveEditorFace] = ToolButton(Icon::kDone, lang.Label("Done"), false, false, tool);
  const QFont bar = SkinFont(lang, 12);
  const QFont bar_bold = SkinFont(lang, 12, QFont::Bold);
  // A null label makes an icon-only button even in the full bar.
  const struct {
    int id;
    Icon icon;
    const char* label;
    bool primary;
  } bar_buttons[] = {
      {kSetTimeFace, Icon::kEditor, "Set Time", false},
      {kInputLyricsFace, Icon::kEdit, "Input Lyrics", false},
      {kImportFace, Icon::kImport, "Import", false},
      {kAdvancedFace, Icon::kSetup, nullptr, false},
      {kMarkLyricsFace, Icon::kMark, "Mark", true},
      {kCloseEditorFace, Icon::kClose, "Close", false},
      {kSendFace, Icon::kSend, nullptr, false},
  };
  // Each bar button gets two bitmaps: the labelled one at its id, and an icon-only one at id +
  // kCompactBarFaceOffset. Only the labelled primary button uses the bold font.
  for (const auto& b : bar_buttons) {
    const QString label = b.label ? lang.Label(b.label) : QString();
    out[b.id] = BarButton(b.icon, label, b.primary, b.primary ? bar_bold : bar);
    out[b.id + kCompactBarFaceOffset] = BarButton(b.icon, QString(), b.primary, bar);
  }
  // Header buttons set no font of their own, so WithFont wraps each one with the header font.
  out[kSetupFace] = WithFont(HeaderButton(Icon::kSetup, lang.Label("Setup")), header);
  out[kAboutFace] = WithFont(HeaderButton(Icon::kAbout, lang.Label("About")), header);
}

}  // namespace skinart
