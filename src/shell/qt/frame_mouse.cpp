// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/frame_mouse.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace zef {

namespace {

Rect ToRect(const QRect& r) { return Rect::FromSize(r.x(), r.y(), r.width(), r.height()); }
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

Qt::CursorShape CursorFor(DragZone zone) {
  switch (zone) {
    case DragZone::kLeft:
    case DragZone::kRight:
    case DragZone::kSplitter:
      return Qt::SizeHorCursor;
    case DragZone::kTop:
    case DragZone::kBottom:
      return Qt::SizeVerCursor;
    case DragZone::kGrip:
      return Qt::SizeFDiagCursor;
    case DragZone::kNone:
      break;
  }
  return Qt::ArrowCursor;
}

}  // namespace

// The splitter is checked before full screen, so it can still be dragged there while the frame
// zones are off.
DragZone FrameMouse::ZoneAt(QPoint pos) const {
  if (hooks_.splitter().contains(pos)) return DragZone::kSplitter;
  if (hooks_.full_screen()) return DragZone::kNone;
  return FrameZoneAt(pos.x(), pos.y(), window_->width(), window_->height());
}

void FrameMouse::ShowCursor(QPoint pos) {
  // The logo's pointing hand wins over any zone underneath it.
  if (hooks_.logo().contains(pos)) {
    window_->setCursor(Qt::PointingHandCursor);
    return;
  }
  window_->setCursor(CursorFor(ZoneAt(pos)));
}

void FrameMouse::Press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  if (hooks_.logo().contains(pos)) {
    hooks_.logo_clicked();
    return;
  }
  // Press records the global start point, the geometry and the tree width; Move works out each
  // step from these, not from the last event.
  press_global_ = event->globalPosition().toPoint();
  press_local_ = pos;
  start_geometry_ = window_->geometry();
  start_tree_width_ = hooks_.tree_width();
  zone_ = ZoneAt(pos);
  if (zone_ != DragZone::kNone) {
    window_->setCursor(CursorFor(zone_));
    return;
  }
  // Anywhere else the window moves as by its caption: through the window
  // manager where it offers that, else by hand.
  if (!hooks_.full_screen()) {
    QWindow* handle = window_->windowHandle();
    // moving_ is set only when the window has no handle or the system move is refused; Move then
    // moves the window by hand.
    moving_ = !(handle && handle->startSystemMove());
  }
}

void FrameMouse::Move(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (zone_ == DragZone::kNone && !moving_) {
    ShowCursor(pos);
    return;
  }
  const QPoint delta = event->globalPosition().toPoint() - press_global_;
  if (moving_) {
    window_->move(start_geometry_.topLeft() + delta);
  } else if (zone_ == DragZone::kSplitter) {
    // The tree width is only written when it changes.
    const int width = SplitterDragWidth(start_tree_width_, press_local_.x(), pos.x(), hooks_.tree_width());
    if (width != hooks_.tree_width()) hooks_.set_tree_width(width);
  } else {
    const QRect target = ToQRect(FrameDragRect(ToRect(start_geometry_), zone_, delta.x(), delta.y()));
    // The geometry is set only when the target differs, so small moves that round to the same
    // rectangle cost nothing.
    if (target != window_->geometry()) window_->setGeometry(target);
  }
}

void FrameMouse::Release(QMouseEvent* event) {
  // Any drag ends here, and the cursor is refreshed for the spot the pointer is on now.
  zone_ = DragZone::kNone;
  moving_ = false;
  ShowCursor(event->position().toPoint());
}

}  // namespace zef
