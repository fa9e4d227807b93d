// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/toggle_button.h"

namespace zef {

// Any non-zero value turns the button on, and update() schedules a repaint so the face follows the
// new state.
void ToggleButton::SetState(int value) {
  on_ = value != 0;
  update();
}

void ToggleButton::Place(const QRect& rect, QPoint normal, QPoint on, QPoint hover, QPoint on_hover) {
  on_face_ = on;
  on_hover_face_ = on_hover;
  // The pressed face of a two-state button is the on face.
  BitmapButton::Place(rect, normal, on, hover);
}

void ToggleButton::Place(const QRect& rect) {
  const int w = rect.width();
  // A rectangle 20 wide takes normal at x 0, on at 20, hover at 40, and on and hover at 60.
  Place(rect, QPoint(0, 0), QPoint(w, 0), QPoint(2 * w, 0), QPoint(3 * w, 0));
}

QPoint ToggleButton::CurrentFace() const {
  // While pressed, the on-and-hover face shows whatever the state; hover and released fall through
  // to the hover face of the current state.
  switch (VisualState()) {
    case State::kNormal:
      return on_ ? on_face_ : normal_face_;
    case State::kPressed:
      return on_hover_face_;
    case State::kHover:
    case State::kReleased:
      break;
  }
  return on_ ? on_hover_face_ : hover_face_;
}

void ToggleButton::OnClicked() {
  // Any click clears force_on_, so ForceOnAtNextRelease affects only the next release.
  on_ = force_on_ ? true : !on_;
  force_on_ = false;
}

}  // namespace zef
