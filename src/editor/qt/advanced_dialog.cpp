// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/advanced_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/qt/dialog_banner.h"
#include "platform/qt/dialog_section.h"
#include "platform/qt/skin.h"

namespace zef {

namespace {

// A key shown as a key cap: read only, not in the tab order.
QLineEdit* KeyCap(const QString& key, int id, QWidget* parent) {
  // With the parent set, Qt deletes the cap along with the dialog.
  auto* cap = new QLineEdit(key, parent);
  // The id gives each cap its own object name, such as "key1008" for Set Time.
  cap->setObjectName(QStringLiteral("key%1").arg(id));
  cap->setReadOnly(true);
  cap->setFocusPolicy(Qt::NoFocus);
  cap->setAlignment(Qt::AlignCenter);
  // A fixed width keeps the caps the same size in both key columns of the grid.
  cap->setFixedWidth(64);
  cap->setStyleSheet(QStringLiteral(
      "QLineEdit { background: #f2f5f9; border: 1px solid #b8c4d4; border-bottom: 2px solid #9aa7b8;"
      " border-radius: 4px; font-weight: 600; color: #1f2937; }"));
  return cap;
}

QSpinBox* Number(int low, int high, int value, const QString& suffix, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  // The range is set before the value, so QSpinBox clamps a stored value outside low..high to the
  // nearest bound.
  box->setRange(low, high);
  box->setValue(value);
  box->setSuffix(suffix);
  box->setMinimumWidth(110);
  box->setAlignment(Qt::AlignRight);
  return box;
}

QLabel* Note(const QString& text, QWidget* parent) {
  // Word wrap lets a long note take several lines instead of widening the dialog.
  auto* note = new QLabel(text, parent);
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("QLabel { color: #5b6677; }"));
  return note;
}

}  // namespace

AdvancedDialog::AdvancedDialog(const SyncEditorSettings& values, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("advancedDialog"));
  setWindowTitle(Tr("orlo ZEF Advanced"));
  auto* layout = new QVBoxLayout(this);
  // No top or side margin lets the banner span the whole width; the body and the buttons add their
  // own 16-pixel sides.
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(12);
  layout->addWidget(new DialogBanner(Tr("Advanced"), Tr("Keys and steps of the sync editor"), this));
  auto* body = new QVBoxLayout;
  body->setContentsMargins(16, 0, 16, 0);
  body->setSpacing(12);
  // With stretch 1 on the body, extra height goes to the sections rather than to the banner or the
  // buttons.
  layout->addLayout(body, 1);

  QGroupBox* keys = DialogSection(Tr("Short Key"), this);
  auto* key_grid = new QGridLayout(keys);
  key_grid->setHorizontalSpacing(10);
  key_grid->setVerticalSpacing(6);
  const struct {
    const char* name;
    const char* key;
    int id;
  } shortcuts[] = {{"Set Time", "SPACE", 1008}, {"Play", "X", 1009},          {"Pause", "C", 1010},
                   {"Stop", "V", 1011},         {"Decrease Time", "-", 1012}, {"Increase Time", "+", 1013}};
  // i % 3 gives the row and (i / 3) * 2 the cap column, so the first three keys fill columns 0 and
  // 1 and the last three columns 2 and 3; i = 4 (Decrease Time) lands in row 1, cap in column 2,
  // label in column 3.
  for (int i = 0; i < 6; ++i) {
    const int row = i % 3;
    const int column = (i / 3) * 2;
    key_grid->addWidget(KeyCap(QString::fromLatin1(shortcuts[i].key), shortcuts[i].id, keys), row, column);
    key_grid->addWidget(new QLabel(Tr(shortcuts[i].name), keys), row, column + 1);
  }
  // Only the label columns stretch, so the fixed-width caps stay packed against their labels.
  key_grid->setColumnStretch(1, 1);
  key_grid->setColumnStretch(3, 1);
  // The note goes in row 3, below the three key rows, and spans all four columns.
  key_grid->addWidget(
      Note(Tr("Ctrl + Left and Ctrl + Right jump back and forward by the play offset."), keys), 3, 0, 1, 4);
  body->addWidget(keys);

  QGroupBox* timing = DialogSection(Tr("Timing"), this);
  // The note goes under the form, not in a row of it: a form row gives a
  // wrapped label the height of one line before the dialog has its width.
  auto* timing_body = new QVBoxLayout(timing);
  auto* form = new QFormLayout;
  timing_body->addLayout(form);
  form->setLabelAlignment(Qt::AlignLeft);
  // The spin boxes are kept as members because Values reads them after the dialog closes; time
  // step and play offset start at 1, while tap delay may be 0.
  time_step_ = Number(1, SyncEditorSettings::kMaxTimeStep, values.time_step, QString(), timing);
  time_step_->setObjectName(QStringLiteral("timeStep"));
  play_offset_ = Number(1, SyncEditorSettings::kMaxPlayOffset, values.play_offset, Tr(" s"), timing);
  play_offset_->setObjectName(QStringLiteral("playOffset"));
  tap_delay_ = Number(0, SyncEditorSettings::kMaxTapDelay, values.tap_delay_ms, Tr(" ms"), timing);
  tap_delay_->setObjectName(QStringLiteral("tapDelay"));
  // Each arrow step changes the tap delay by 10 ms.
  tap_delay_->setSingleStep(10);
  form->addRow(Tr("SyncTime Offset (1/100 sec) : "), time_step_);
  form->addRow(Tr("PlayOffset ( Ctrl + Left,Right ) :"), play_offset_);
  form->addRow(Tr("Tap delay :"), tap_delay_);
  timing_body->addWidget(Note(Tr("Set Time writes the playing position less the tap delay: how late your key press "
                       "comes after you hear a line start. 0 writes the position itself."),
                             timing));
  body->addWidget(timing);

  QGroupBox* enter = DialogSection(Tr("Enter Key"), this);
  auto* enter_grid = new QGridLayout(enter);
  enter_grid->setHorizontalSpacing(14);
  const char* enter_keys[][2] = {{"Enter", "Escape the EditMode"},
                                 {"Alt + Enter", "New Line"},
                                 {"Shift + Enter", "Insert Next Cell And Paste"}};
  // Each Enter row puts the key in bold in column 0 and its action in column 1, which takes the
  // spare width.
  for (int i = 0; i < 3; ++i) {
    auto* key = new QLabel(Tr(enter_keys[i][0]), enter);
    key->setStyleSheet(QStringLiteral("QLabel { font-weight: 600; }"));
    enter_grid->addWidget(key, i, 0);
    enter_grid->addWidget(new QLabel(Tr(enter_keys[i][1]), enter), i, 1);
  }
  enter_grid->setColumnStretch(1, 1);
  body->addWidget(enter);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Ok and Cancel end the dialog through accept and reject, so its exec result tells the caller
  // which was pressed.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* foot = new QVBoxLayout;
  foot->setContentsMargins(16, 0, 16, 0);
  foot->addWidget(buttons);
  layout->addLayout(foot);
  // The minimum width gives the wrapped notes a width to lay out against.
  setMinimumWidth(460);
}

// Brace initialization fills SyncEditorSettings in field order, so the reads must stay in the
// order time step, play offset, tap delay, matching that struct.
SyncEditorSettings AdvancedDialog::Values() const {
  return {time_step_->value(), play_offset_->value(), tap_delay_->value()};
}

}  // namespace zef
