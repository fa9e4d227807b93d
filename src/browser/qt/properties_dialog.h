// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <string>

class QFormLayout;

namespace zef {

// The properties of a file or folder: its name, kind, place, size and
// dates, and for a music file its tags, playing time, bit rate and the state
// of its lyrics.
class PropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  PropertiesDialog(const std::string& path, QWidget* parent);

 private:
  void AddRow(QFormLayout* form, const QString& label, const QString& value);
};

}  // namespace zef
