// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/bitmap_button.h"

namespace zef {

// A two-state skinned button: a release inside it switches the state (or
// sets it on, when ForceOnAtNextRelease was called) and posts
// kButtonClicked with its id; the parent reads the new state with IsOn.
// Four faces: normal, on, hover, on and hover. Starts off.
class ToggleButton : public BitmapButton {
 public:
  ToggleButton(int id, QWidget* parent) : BitmapButton(id, parent) {}

  bool IsOn() const { return on_; }
  void SetOn() { SetState(1); }
  void SetOff() { SetState(0); }
  // Non-zero is on.
  void SetState(int value);
  void ForceOnAtNextRelease() { force_on_ = true; }

  void Place(const QRect& rect, QPoint normal, QPoint on, QPoint hover, QPoint on_hover);
  // Faces side by side, each of the rectangle's size, in the order above.
  void Place(const QRect& rect);

 protected:
  QPoint CurrentFace() const override;
  void OnClicked() override;

 private:
  bool on_ = false;
  bool force_on_ = false;
  QPoint on_face_;
  QPoint on_hover_face_;
};

}  // namespace zef
