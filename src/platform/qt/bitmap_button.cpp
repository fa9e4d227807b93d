// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/bitmap_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/private_event.h"
#include "platform/qt/skin.h"

namespace zef {

// No hover repaints, no move events unless a mouse button is down, and no keyboard focus. The
// state changes therefore come only from the enter, leave, press, move and release handlers.
BitmapButton::BitmapButton(int id, QWidget* parent) : QWidget(parent), id_(id) {
  setAttribute(Qt::WA_Hover, false);
  setMouseTracking(false);
  setFocusPolicy(Qt::NoFocus);
}

bool BitmapButton::SetFaceBitmap(int bitmap_id) {
  QPixmap faces = Skin::Get().Bitmap(bitmap_id);
  SetFacePixmap(faces);
  return !faces.isNull();
}

void BitmapButton::SetFacePixmap(const QPixmap& faces) {
  faces_ = faces;
  update();
}

void BitmapButton::Place(const QRect& rect, QPoint normal, QPoint pressed, QPoint hover) {
  normal_face_ = normal;
  pressed_face_ = pressed;
  hover_face_ = hover;
  // A rectangle under 2 pixels high leaves the geometry as it is and changes only the source
  // points.
  if (rect.height() >= 2) setGeometry(rect);
  update();
}

void BitmapButton::Place(const QRect& rect) {
  const int w = rect.width();
  // For a 40-pixel-wide rectangle, the faces start at x 0, 40 and 80.
  Place(rect, QPoint(0, 0), QPoint(w, 0), QPoint(2 * w, 0));
}

QSize BitmapButton::sizeHint() const { return size(); }

QPoint BitmapButton::CurrentFace() const {
  switch (state_) {
    case State::kNormal:
      return normal_face_;
    case State::kPressed:
      return pressed_face_;
    case State::kHover:
    // A button just released with the pointer still inside keeps showing the hover face.
    case State::kReleased:
      break;
  }
  return hover_face_;
}

void BitmapButton::paintEvent(QPaintEvent*) {
  if (faces_.isNull()) return;
  QPainter p(this);
  // Source points are logical; the face bitmap may hold more pixels per
  // logical pixel.
  const qreal ratio = faces_.devicePixelRatio();
  const QPoint face = isEnabled() ? CurrentFace() : normal_face_;
  // With ratio 2, face (40, 0) and a 40 by 20 button, the source is (80, 0, 80, 40) in device
  // pixels.
  const QRectF source(face.x() * ratio, face.y() * ratio, width() * ratio, height() * ratio);
  if (!isEnabled()) p.setOpacity(0.42);
  p.drawPixmap(QRectF(rect()), faces_, source);
}

void BitmapButton::SetState(State state) {
  if (state_ == state) return;
  state_ = state;
  update();
}

void BitmapButton::mousePressEvent(QMouseEvent* event) {
  // Qt keeps the mouse with this widget until the release.
  held_ = true;
  SetState(State::kPressed);
  event->accept();
}

void BitmapButton::mouseMoveEvent(QMouseEvent* event) {
  if (!held_) return;
  // Dragging out shows the normal face, and dragging back in shows the pressed face again. held_
  // limits this to presses that began on this button.
  SetState(rect().contains(event->position().toPoint()) ? State::kPressed : State::kNormal);
}

void BitmapButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!held_) return;
  held_ = false;
  // The state is set to released before OnClicked and the post, so they see a state other than
  // pressed; this state shows the hover face.
  SetState(State::kReleased);
  if (rect().contains(event->position().toPoint())) {
    OnClicked();
    if (parentWidget()) PostMessage(parentWidget(), WindowMessage::kButtonClicked, id_);
  } else {
    SetState(State::kNormal);
  }
  // Focus goes back to the parent, since the button takes none itself.
  if (parentWidget()) parentWidget()->setFocus(Qt::MouseFocusReason);
}

void BitmapButton::enterEvent(QEnterEvent*) {
  // Entering does not replace the pressed face of a button that is still held.
  if (isEnabled() && state_ != State::kHover && state_ != State::kPressed) SetState(State::kHover);
}

void BitmapButton::leaveEvent(QEvent*) {
  // While the button is held, leaving changes nothing here; the move handler picks the face.
  if (!held_) SetState(State::kNormal);
}

void BitmapButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Enabling or disabling drops a press in progress, so its release posts no click.
    held_ = false;
    SetState(State::kNormal);
  }
  QWidget::changeEvent(event);
}

}  // namespace zef
