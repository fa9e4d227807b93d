// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace zef {

// A push button drawn from a skin bitmap that holds all its faces. It tells
// its parent about a click by posting the private message kButtonClicked
// (0x4CC) with its id (see platform/qt/private_event.h); the parent
// dispatches on the id.
//
// Faces: normal, pressed and hover, each the button's size, copied from the
// face bitmap at their source points. The visual state follows the mouse:
// pressed while the button is held with the pointer inside it, hover while
// the pointer is over it, normal otherwise. Releasing inside the button
// posts the click; releasing outside posts nothing. A disabled button
// (QWidget::setEnabled) ignores the mouse and shows its normal face faded.
// A button without a face bitmap stays blank but still reports clicks.
class BitmapButton : public QWidget {
 public:
  enum class State { kNormal = 0, kHover = 1, kPressed = 2, kReleased = 3 };

  BitmapButton(int id, QWidget* parent);

  int Id() const { return id_; }

  // Takes bitmap `bitmap_id` of the skin as the face bitmap; false (and no
  // face bitmap) when the skin has no such bitmap.
  bool SetFaceBitmap(int bitmap_id);
  void SetFacePixmap(const QPixmap& faces);

  // Stores the faces' source points (logical pixels in the face bitmap);
  // when `rect` is at least 2 pixels high, moves the button there.
  void Place(const QRect& rect, QPoint normal, QPoint pressed, QPoint hover);
  // The same with the skin's layout of faces side by side, each of the
  // rectangle's size: normal at x 0, pressed at 1 width, hover at 2 widths.
  void Place(const QRect& rect);

  State VisualState() const { return state_; }
  QSize sizeHint() const override;

 protected:
  // The source point of the face to draw now.
  virtual QPoint CurrentFace() const;
  // Called for a release inside the button, before the click is posted.
  virtual void OnClicked() {}

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

  bool Held() const { return held_; }
  QPoint normal_face_;
  QPoint pressed_face_;
  QPoint hover_face_;

 private:
  void SetState(State state);

  int id_;
  QPixmap faces_;
  State state_ = State::kNormal;
  bool held_ = false;
};

}  // namespace zef
