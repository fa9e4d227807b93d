// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/sync_move_controls.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "platform/qt/bitmap_button.h"
#include "platform/qt/private_event.h"
#include "platform/qt/skin.h"
#include "shell/skin_metrics.h"

namespace zef {

namespace {

// Shared height of both buttons and the value edit.
constexpr int kHeight = 24;
const QColor kInk = QColor::fromRgb(skin::kInkColour);
const QColor kMutedInk = QColor::fromRgb(skin::kMutedInkColour);
const QColor kLine(0xD3, 0xDA, 0xE3);

// An arrow pointing left (earlier) or right (later) with a bar at its
// tail: the lyrics' times moving.
void PaintArrow(QPainter& p, const QRectF& box, bool left, const QColor& ink) {
  // The head is a triangle 5 wide and 8 tall at the pointing end. A shaft and a bar at the tail
  // end follow.
  const qreal y = box.center().y();
  const qreal l = box.left(), r = box.right();
  QPainterPath head;
  if (left) {
    head.moveTo(l, y);
    head.lineTo(l + 5, y - 4);
    head.lineTo(l + 5, y + 4);
  } else {
    head.moveTo(r, y);
    head.lineTo(r - 5, y - 4);
    head.lineTo(r - 5, y + 4);
  }
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(head);
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
  // The shaft starts 4 pixels into the head so no gap shows between them.
  p.drawLine(QPointF(left ? l + 4 : l + 1, y), QPointF(left ? r - 1 : r - 4, y));
  p.drawLine(QPointF(left ? r : l, y - 4), QPointF(left ? r : l, y + 4));
}

// Normal, pressed and hover side by side, drawn at twice the density.
QPixmap Faces(const QString& label, bool earlier, QSize face, const QFont& font) {
  // The faces are always drawn at ratio 2, whatever the screen's density.
  const qreal ratio = 2.0;
  QPixmap faces(QSize(face.width() * 3, face.height()) * ratio);
  faces.setDevicePixelRatio(ratio);
  faces.fill(Qt::transparent);
  QPainter p(&faces);
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(font);
  // The fill order must match the strip order the button expects: normal, pressed, hover.
  const QColor fills[] = {Qt::white, QColor(0xC8, 0xD4, 0xE5), QColor(0xDC, 0xE4, 0xEF)};
  for (int i = 0; i < 3; ++i) {
    const QRectF box(i * face.width(), 0, face.width(), face.height());
    const QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(kLine, 1.0));
    p.setBrush(fills[i]);
    p.drawRoundedRect(r, 6, 6);
    // The arrow takes 12 pixels near the side it points to. The label box leaves 21 pixels on that
    // side and 4 on the other.
    const QRectF arrow = earlier ? QRectF(r.left() + 6, r.top(), 12, r.height())
                                 : QRectF(r.right() - 18, r.top(), 12, r.height());
    PaintArrow(p, arrow, earlier, kInk);
    p.setPen(kInk);
    const QRectF text = earlier ? r.adjusted(21, 0, -4, 0) : r.adjusted(4, 0, -21, 0);
    p.drawText(text, Qt::AlignCenter, label);
  }
  return faces;
}

}  // namespace

SyncMoveControls::SyncMoveControls(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("syncMove"));
  earlier_ = MakeButton(kEarlierButton, Tr("Earlier"), true);
  later_ = MakeButton(kLaterButton, Tr("Later"), false);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("syncValue"));
  // Four characters fit the largest value the tip names, such as 99.9.
  edit_->setMaxLength(4);
  edit_->setFixedSize(40, kHeight);
  edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit_->setToolTip(Tr("Seconds to move the lyrics by, 0.1 to 99.9"));
  edit_->setAccessibleName(Tr("Seconds to move the lyrics by"));
  edit_->setStyleSheet(QStringLiteral(
      "QLineEdit { background: #ffffff; border: 1px solid #d3dae3; border-radius: 5px; padding: 0 5px;"
      " color: #1f2937; }"
      "QLineEdit:focus { border: 1px solid #2563eb; }"));
  auto* unit = new QLabel(Tr("s"), this);
  unit->setToolTip(Tr("Move the lyrics of the marked file earlier or later"));
  unit->setStyleSheet(QStringLiteral("QLabel { color: #5b6677; }"));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  row->addWidget(earlier_);
  row->addWidget(edit_);
  row->addWidget(unit);
  row->addWidget(later_);
}

BitmapButton* SyncMoveControls::MakeButton(int id, const QString& label, bool earlier) {
  auto* button = new BitmapButton(id, this);
  QFont face_font = font();
  face_font.setPixelSize(12);
  // The extra 34 pixels hold the arrow's 21, the 4 on the far side and the face's border insets.
  // For example, a label 40 pixels wide gives a button 74 wide.
  const int width = QFontMetrics(face_font).horizontalAdvance(label) + 34;
  button->SetFacePixmap(Faces(label, earlier, QSize(width, kHeight), face_font));
  button->Place(QRect(0, 0, width, kHeight));
  button->setFixedSize(width, kHeight);
  const QString tip = earlier ? Tr("Show the lyrics of the marked file sooner by the seconds given")
                              : Tr("Show the lyrics of the marked file later by the seconds given");
  button->setToolTip(tip);
  button->setAccessibleName(earlier ? Tr("Lyrics earlier") : Tr("Lyrics later"));
  return button;
}

// Returns the edit's raw text with no parsing or range check. The panel decides what it means.
std::string SyncMoveControls::Text() const { return edit_->text().toStdString(); }

void SyncMoveControls::SetText(const std::string& text) { edit_->setText(QString::fromStdString(text)); }

BitmapButton* SyncMoveControls::Button(int id) const {
  // Any id other than the two move buttons gives nullptr.
  return id == kEarlierButton ? earlier_ : id == kLaterButton ? later_ : nullptr;
}

bool SyncMoveControls::event(QEvent* event) {
  // The buttons tell their parent; the panel decides.
  if (event->type() == PrivateEvent::TypeOf(WindowMessage::kButtonClicked)) {
    if (parentWidget() != nullptr) {
      // The click is forwarded with its parameter unchanged.
      PostMessage(parentWidget(), WindowMessage::kButtonClicked, static_cast<PrivateEvent*>(event)->param());
    }
    // The click is consumed even without a parent, so QWidget never sees it.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace zef
