// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/preview_display_widget.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/code_page.h"
#include "platform/qt/skin.h"
#include "player/qt/transport_icons.h"
#include "player/qt/unifont_text.h"

namespace zef {

namespace {

// Gap on every side between the picture's edge and the screen. Lay insets screen_ by it and adds
// it once more below the last row's bottom room.
constexpr int kBezel = 5;
// Below the last row, inside the screen.
constexpr int kBottomRoom = 6;
// The status line sits this far below the screen's top and is kStatusHeight tall. Lay keeps it
// only when it ends at least 3 pixels above the rows' base.
constexpr int kStatusTop = 4;
constexpr int kStatusHeight = 14;

// RowInk gives kMessageInk to the message row and this ink to every other row.
const QColor kRowInk(0xea, 0xf2, 0xfb);
const QColor kMessageInk(0x8f, 0xa3, 0xbd);
const QColor kStatusInk(0x7d, 0x8e, 0xa6);
const QColor kPlayingInk(0x60, 0xa5, 0xfa);
const QColor kPausedInk(0xfb, 0xbf, 0x24);

// Row texts other than the message row arrive in the ANSI code page and are turned into UTF-8
// before they become a QString.
QString FromAnsi(const std::string& text) { return QString::fromStdString(AnsiCodePage().ToUtf8(text)); }

}  // namespace

PreviewDisplayWidget::PreviewDisplayWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("previewDisplay"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Lay runs here so the default shape already has a size and a kept background before the first
  // paint.
  Lay();
}

// Row origins come from the geometry for width_dots, while Lay builds the frame and status test
// from screen_dots.
DisplayGeometry PreviewDisplayWidget::Geometry() const {
  return DisplayGeometry::For(shape_.lines, shape_.width_dots);
}

void PreviewDisplayWidget::Lay() {
  const DisplayGeometry frame = DisplayGeometry::For(shape_.lines, shape_.screen_dots);
  // The qMax guards the division when one_byte_dot is 0 or negative.
  const int dot = qMax(1, shape_.one_byte_dot);
  // Rounds up screen_dots × kHalfWidth / dot. For example, 120 dots at 6 dots per one-byte
  // character with an 8-pixel half width gives (960 + 5) / 6 = 160 pixels.
  screen_pixels_ = (shape_.screen_dots * UnifontText::kHalfWidth + dot - 1) / dot;
  const int screen_pixels = screen_pixels_;
  // With zero lines, the qMax takes row 0, so the picture still has one row's height.
  const int last_row_bottom = frame.RowY(qMax(0, shape_.lines - 1)) + UnifontText::kHeight;
  // The screen is centred, with frame.x on both sides. The height runs to the last row's bottom,
  // then kBottomRoom, then the bezel.
  picture_size_ = QSize(2 * frame.x + screen_pixels, last_row_bottom + kBottomRoom + kBezel);
  screen_ = QRect(QPoint(0, 0), picture_size_).adjusted(kBezel, kBezel, -kBezel, -kBezel);
  // A status line above the rows when the rows leave room for one.
  const int status_bottom = screen_.top() + kStatusTop + kStatusHeight;
  // Example: with the screen's top at 5, the status bottom is 5 + 4 + 14 = 23, so a status line
  // appears only if frame.base is at least 26. Otherwise status_ stays a null rect, and later code
  // tests that.
  status_ = frame.base - 3 >= status_bottom
                ? QRect(screen_.left() + 7, screen_.top() + kStatusTop, screen_.width() - 16, kStatusHeight)
                : QRect();
  // Rows start 3 pixels below the status line, or 1 pixel inside the screen when there is none.
  const int rows_top = status_.isNull() ? screen_.top() + 1 : status_.bottom() + 3;
  text_area_ = QRect(QPoint(screen_.left() + 2, rows_top), QPoint(screen_.right() - 2, screen_.bottom() - 1));
  // The size must be fixed before PaintBackground, which sizes its pixmap from picture_size_.
  // updateGeometry makes the layout take the new size.
  setFixedSize(picture_size_);
  PaintBackground();
  updateGeometry();
}

void PreviewDisplayWidget::SetShape(const DisplayShape& shape) {
  // Rows are dropped on every call, even for an equal shape, so the whole widget is repainted
  // below.
  rows_.clear();
  message_row_ = -1;
  if (!(shape == shape_)) {
    shape_ = shape;
    Lay();
  }
  update();
}

void PreviewDisplayWidget::ShowRows(const DisplayRows& rows) {
  QStringList texts;
  for (int r = 0; r < static_cast<int>(rows.texts.size()); ++r) {
    const std::string& text = rows.texts[static_cast<size_t>(r)];
    // Only the message row goes through Tr. Every other row is converted from the ANSI code page.
    texts << (r == rows.message_row ? Tr(text.c_str()) : FromAnsi(text));
  }
  // Covers the old rows as well as the new, so a row that disappeared is repainted blank.
  const int count = qMax(texts.size(), rows_.size());
  const int old_message = message_row_;
  for (int r = 0; r < count; ++r) {
    // A row is repainted if its text changed or if it gained or lost the message ink. For example,
    // message row 2 staying row 2 with the same text repaints nothing.
    const bool changed = RowText(r) != (r < texts.size() ? texts[r] : QString()) ||
                         (r == old_message) != (r == rows.message_row);
    if (changed) update(RowRect(r));
  }
  // Assigned only after the loop, because RowText inside it must still read the old rows.
  rows_ = texts;
  message_row_ = rows.message_row;
}

void PreviewDisplayWidget::SetPlayState(PanelState state) {
  if (state == state_) return;
  state_ = state;
  // The status line is part of the kept background, so the background is redrawn and only the
  // status area is invalidated.
  PaintBackground();
  update(status_);
}

void PreviewDisplayWidget::SetModelName(const QString& name) {
  if (name == model_name_) return;
  model_name_ = name;
  PaintBackground();
  update(status_);
}

QPoint PreviewDisplayWidget::RowOrigin(int row) const {
  const DisplayGeometry g = Geometry();
  return {g.x, g.RowY(row)};
}

QRect PreviewDisplayWidget::RowRect(int row) const {
  // As wide as the player's display: what does not fit it is not shown.
  const QPoint origin = RowOrigin(row);
  // Clipping to text_area_ hides text past the display's width and any row below the screen.
  return QRect(origin.x(), origin.y(), screen_pixels_, UnifontText::kHeight).intersected(text_area_);
}

QColor PreviewDisplayWidget::RowInk(int row) const { return row == message_row_ ? kMessageInk : kRowInk; }

void PreviewDisplayWidget::PaintBackground() {
  const qreal ratio = devicePixelRatioF();
  // The pixmap is made in device pixels so it stays sharp on dense screens. changeEvent redraws it
  // when the screen changes.
  background_ = QPixmap(picture_size_ * ratio);
  background_.setDevicePixelRatio(ratio);
  background_.fill(Qt::transparent);
  QPainter p(&background_);
  p.setRenderHint(QPainter::Antialiasing);
  // The player's body, then its screen.
  const QRectF body = QRectF(QPointF(0, 0), QSizeF(picture_size_)).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient case_light(body.topLeft(), body.bottomLeft());
  case_light.setColorAt(0, QColor(0x3b, 0x45, 0x55));
  case_light.setColorAt(1, QColor(0x1f, 0x27, 0x33));
  p.setPen(QColor(0x11, 0x18, 0x27));
  p.setBrush(case_light);
  p.drawRoundedRect(body, 9, 9);
  const QRectF glass = QRectF(screen_).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient glow(glass.topLeft(), glass.bottomLeft());
  glow.setColorAt(0, QColor(0x13, 0x24, 0x3a));
  glow.setColorAt(1, QColor(0x0a, 0x14, 0x22));
  p.setPen(QColor(0x08, 0x0d, 0x16));
  p.setBrush(glow);
  p.drawRoundedRect(glass, 4, 4);
  p.setPen(QColor(255, 255, 255, 22));
  p.drawLine(QPointF(glass.left() + 4, glass.top() + 1.5), QPointF(glass.right() - 4, glass.top() + 1.5));
  if (status_.isNull()) return;

  // The status line: the play state, the model, a rule below.
  const bool playing = state_ == PanelState::kPlaying;
  const bool paused = state_ == PanelState::kPaused;
  const TransportGlyph glyph = playing  ? TransportGlyph::kPlay
                               : paused ? TransportGlyph::kPause
                                        : TransportGlyph::kStop;
  PaintTransportGlyph(p, QRectF(status_.left(), status_.top() + 1, 12, 12), glyph,
                      playing  ? kPlayingInk
                      : paused ? kPausedInk
                               : kStatusInk);
  QFont small = font();
  small.setPixelSize(10);
  small.setBold(true);
  small.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  p.setFont(small);
  p.setPen(kStatusInk);
  // The model name is right-aligned and elided so it leaves 18 pixels at the left for the state
  // glyph.
  p.drawText(QRectF(status_).adjusted(18, 0, 0, 0), Qt::AlignRight | Qt::AlignVCenter,
             QFontMetrics(small).elidedText(model_name_, Qt::ElideRight, status_.width() - 18));
  p.setPen(QColor(0x2a, 0x3a, 0x52));
  p.drawLine(QPointF(status_.left(), status_.bottom() + 1.5),
             QPointF(status_.right(), status_.bottom() + 1.5));
}

void PreviewDisplayWidget::changeEvent(QEvent* event) {
  // The kept picture follows the screen's pixel density and the font.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal) PaintBackground();
  QWidget::changeEvent(event);
}

void PreviewDisplayWidget::paintEvent(QPaintEvent* event) {
  // Around the rounded body the panel shows through.
  QPainter painter(this);
  // The source rect is scaled by the pixmap's ratio because the event rect is in logical pixels.
  painter.drawPixmap(event->rect(), background_,
                     QRectF(event->rect().topLeft() * background_.devicePixelRatio(),
                            event->rect().size() * background_.devicePixelRatio()));
  for (int r = 0; r < rows_.size(); ++r) {
    const QRect row = RowRect(r);
    // Empty rows and rows outside the region being repainted are skipped. ShowRows invalidates
    // only changed rows, so most paints draw few rows.
    if (rows_[r].isEmpty() || !event->region().intersects(row)) continue;
    painter.setClipRect(row);
    painter.setPen(RowInk(r));
    PaintRow(painter, r, RowOrigin(r), rows_[r]);
  }
}

// The default ignores the row index. Subclasses get it with a painter already clipped to RowRect.
void PreviewDisplayWidget::PaintRow(QPainter& painter, int /*row*/, QPoint origin, const QString& text) {
  UnifontText::Draw(painter, origin, text);
}

}  // namespace zef
