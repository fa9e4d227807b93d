// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/time_cell_editor.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "editor/editor_time.h"

namespace zef {

// Holds the time in time_ and shows it in a read-only line edit, which Show refreshes after every
// change. Every change goes through stepBy, which is reached from the arrows and from
// keyPressEvent. stepBy moves time_ by step_ per step, kept within lower_ and upper_ by StepTimeUp
// and StepTimeDown.
TimeCellEditor::TimeCellEditor(int32_t time, int32_t lower, int32_t upper, int32_t step, QWidget* parent)
    : QAbstractSpinBox(parent), time_(time), lower_(lower), upper_(upper), step_(step) {
  setObjectName(QStringLiteral("timeCellEditor"));
  lineEdit()->setReadOnly(true);
  setAlignment(Qt::AlignCenter);
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setAccelerated(true);
  setFrame(false);
  setToolTip(tr("Up and Down move the time by the step of the Advanced dialog"));
  Show();
}

QString TimeCellEditor::Text() const { return QString::fromStdString(FormatEditorTime(time_)); }

void TimeCellEditor::Show() { lineEdit()->setText(Text()); }

void TimeCellEditor::stepBy(int steps) {
  // A step count of zero still moves once, downward, because only positive counts step up; -10
  // takes ten steps down.
  const int count = steps == 0 ? 1 : std::abs(steps);
  for (int i = 0; i < count; ++i) {
    time_ = steps > 0 ? StepTimeUp(time_, step_, upper_) : StepTimeDown(time_, step_, lower_);
  }
  Show();
}

void TimeCellEditor::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      stepBy(1);
      break;
    case Qt::Key_Down:
      stepBy(-1);
      break;
    case Qt::Key_PageUp:
      stepBy(10);
      break;
    case Qt::Key_PageDown:
      stepBy(-10);
      break;
    default:
      // The time changes through the arrows only.
      break;
  }
  // Every key is accepted, so none passes on to the parent widget.
  event->accept();
}

// Accepting the event means no context menu opens.
void TimeCellEditor::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace zef
