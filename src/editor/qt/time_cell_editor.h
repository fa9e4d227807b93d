// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

namespace zef {

// The in-place editor of a time cell: the time as "mm:ss:cc" with up and
// down arrows beside it. Typing does nothing; each arrow step (or the Up,
// Down, Page Up and Page Down keys) moves the time by the editor's step,
// held between the times of the nearest timed rows above and below. The
// arrows never stop: at a bound they stay enabled and keep the bound.
class TimeCellEditor : public QAbstractSpinBox {
  Q_OBJECT

 public:
  TimeCellEditor(int32_t time, int32_t lower, int32_t upper, int32_t step, QWidget* parent = nullptr);

  int32_t Time() const { return time_; }
  // The text the cell receives.
  QString Text() const;

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Show();

  int32_t time_;
  int32_t lower_;
  int32_t upper_;
  int32_t step_;
};

}  // namespace zef
