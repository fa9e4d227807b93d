// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <string>

#include "platform/settings_store.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace zef {

// "orlo ZEF Setup": the ID3v1 policy of marking (three choices), the
// sync-maker option (always 1 in force), and the lyrics service: the
// built-in library or a host. OK hands the policy to the marking engine
// and writes ID3v1Tag, SyncZEFMaker = 1 and ServiceHost.
class SetupDialog : public QDialog {
 public:
  SetupDialog(SettingsStore& settings, QWidget* parent);

  int Id3v1Mode() const;
  // The host as stored: kBuiltInServiceHost or HOST[:PORT].
  std::string ServiceHost() const;

  void accept() override;

 private:
  SettingsStore& settings_;
  QButtonGroup* policy_;
  QRadioButton* built_in_;
  QRadioButton* outside_;
  QLineEdit* host_;
};

}  // namespace zef
