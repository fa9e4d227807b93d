// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <functional>

#include "shell/window_geometry.h"

class QMouseEvent;
class QWidget;

namespace zef {

// The mouse on the main window's own surface: resizing by the frame zones
// (in steps of 20 pixels, never below 800 x 600), dragging the splitter,
// moving the window by any other spot, and the cursors that show which.
class FrameMouse {
 public:
  struct Hooks {
    std::function<bool()> full_screen;
    std::function<QRect()> splitter;  // in window coordinates
    std::function<QRect()> logo;
    std::function<int()> tree_width;
    std::function<void(int)> set_tree_width;
    std::function<void()> logo_clicked;
  };

  FrameMouse(QWidget* window, Hooks hooks) : window_(window), hooks_(std::move(hooks)) {}

  void Press(QMouseEvent* event);
  void Move(QMouseEvent* event);
  void Release(QMouseEvent* event);
  bool Dragging() const { return zone_ != DragZone::kNone || moving_; }

 private:
  DragZone ZoneAt(QPoint pos) const;
  void ShowCursor(QPoint pos);

  QWidget* window_;
  Hooks hooks_;
  DragZone zone_ = DragZone::kNone;
  bool moving_ = false;
  QPoint press_global_;
  QPoint press_local_;
  QRect start_geometry_;
  int start_tree_width_ = 0;
};

}  // namespace zef
