// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "editor/sync_editor_settings.h"

class QSpinBox;

namespace zef {

// The Advanced dialog ("orlo ZEF Advanced"): the editor's keys (shown, not
// changed), the step of Increase and Decrease Time, the play offset of the
// Ctrl+Left and Ctrl+Right jumps, the tap delay that Set Time takes off the
// playing position, and the keys of the cell editor.
class AdvancedDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AdvancedDialog(const SyncEditorSettings& values, QWidget* parent = nullptr);

  SyncEditorSettings Values() const;
  QSpinBox* TimeStepBox() const { return time_step_; }
  QSpinBox* PlayOffsetBox() const { return play_offset_; }
  QSpinBox* TapDelayBox() const { return tap_delay_; }

 private:
  QSpinBox* time_step_;
  QSpinBox* play_offset_;
  QSpinBox* tap_delay_;
};

}  // namespace zef
