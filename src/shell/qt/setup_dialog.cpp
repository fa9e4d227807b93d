// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/setup_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "marking/marking_engine.h"
#include "platform/qt/dialog_section.h"
#include "platform/qt/skin.h"
#include "service/embedded_service.h"
#include "shell/shell_settings.h"

namespace zef {

SetupDialog::SetupDialog(SettingsStore& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
  setWindowTitle(Tr("orlo ZEF Setup"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(12);

  QGroupBox* id3 = DialogSection(Tr("ID3v1 tag"), this);
  auto* id3_layout = new QVBoxLayout(id3);
  // Button ids run 1..3 (i + 1), the same values ID3v1Tag stores, so checkedId() gives the mode
  // with no mapping.
  policy_ = new QButtonGroup(this);
  const char* policies[] = {"ID3v1 tag modifies.", "ID3v1 tag doesn't modify.",
                            "If ID3v1 tag does not exist , it writes."};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(Tr(policies[i]), id3);
    policy_->addButton(radio, i + 1);
    id3_layout->addWidget(radio);
  }
  // CheckedId3v1Mode turns any stored value outside 1..3 into 2, so button() always finds one of
  // the three ids here; a stored 7, for example, checks the second radio.
  policy_->button(CheckedId3v1Mode(settings_.ReadInt(setting::kId3v1Tag, 2)))->setChecked(true);
  layout->addWidget(id3);

  QGroupBox* lyrics = DialogSection(Tr("Lyrics"), this);
  auto* lyrics_layout = new QVBoxLayout(lyrics);
  lyrics_layout->addWidget(new QLabel(Tr("When marking, "), lyrics));
  // A stored 2 checks only "Replace"; any other stored value checks only "Show". Neither box is
  // read when the dialog is accepted.
  const int maker = settings_.ReadInt(setting::kSyncZefMaker, 1);
  auto* show = new QCheckBox(Tr("Show Sync-maker."), lyrics);
  auto* replace = new QCheckBox(Tr("Replace sync-maker by \"Artist - Titile\"."), lyrics);
  show->setChecked(maker != 2);
  replace->setChecked(maker == 2);
  // Either box leaves the sync-maker value at 1: credit lines stay
  // ordinary lyric lines.
  replace->setToolTip(Tr("Credit lines stay ordinary lyric lines; this option changes nothing."));
  lyrics_layout->addWidget(show);
  lyrics_layout->addWidget(replace);
  layout->addWidget(lyrics);

  QGroupBox* service = DialogSection(Tr("Lyrics service"), this);
  auto* service_layout = new QVBoxLayout(service);
  built_in_ = new QRadioButton(Tr("The built-in lyrics library on this computer"), service);
  outside_ = new QRadioButton(Tr("A lyrics service on the network:"), service);
  host_ = new QLineEdit(service);
  host_->setPlaceholderText(Tr("host or host:port"));
  const std::string host = settings_.ReadString(setting::kServiceHost, kBuiltInServiceHost);
  // A host that IsBuiltInServiceHost recognises checks the built-in radio and leaves the edit box
  // empty and disabled; any other stored host is shown for editing.
  const bool is_built_in = IsBuiltInServiceHost(host);
  built_in_->setChecked(is_built_in);
  outside_->setChecked(!is_built_in);
  host_->setText(is_built_in ? QString() : QString::fromStdString(host));
  host_->setEnabled(!is_built_in);
  // The edit box is enabled exactly while the network radio is checked, and it is disabled again
  // when the built-in radio takes the check.
  connect(outside_, &QRadioButton::toggled, host_, &QLineEdit::setEnabled);
  service_layout->addWidget(built_in_);
  service_layout->addWidget(outside_);
  auto* host_row = new QHBoxLayout;
  host_row->setContentsMargins(24, 0, 0, 0);
  host_row->addWidget(host_);
  service_layout->addLayout(host_row);
  layout->addWidget(service);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setMinimumWidth(440);
}

// The group is exclusive and one radio is checked in the constructor, so this stays within 1..3.
int SetupDialog::Id3v1Mode() const { return policy_->checkedId(); }

std::string SetupDialog::ServiceHost() const {
  const std::string host = host_->text().trimmed().toStdString();
  // Surrounding whitespace is dropped. The built-in radio, or a box holding only blanks, yields
  // kBuiltInServiceHost.
  return built_in_->isChecked() || host.empty() ? std::string(kBuiltInServiceHost) : host;
}

void SetupDialog::accept() {
  // Returning without QDialog::accept keeps the dialog open with focus in the box, so choosing the
  // network service never stores an empty host.
  if (outside_->isChecked() && host_->text().trimmed().isEmpty()) {
    QMessageBox::information(this, windowTitle(), Tr("Please enter the host of the lyrics service."));
    host_->setFocus();
    return;
  }
  // The marking engine takes the policy at once for this session; the written ID3v1Tag is what
  // start-up reads and hands over on the next run.
  SetMarkingOptions(Id3v1Mode());
  WriteSetupValues(settings_, Id3v1Mode(), ServiceHost());
  QDialog::accept();
}

}  // namespace zef
