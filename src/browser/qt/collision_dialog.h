// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "browser/file_operation.h"

namespace zef {

// Asks what to do with an entry that is in the way of a copied or moved
// one: both are described side by side (size, date), and the answers are
// Replace (Merge for two folders), Replace All, Skip, Skip All and Cancel.
class CollisionDialog : public QDialog {
  Q_OBJECT

 public:
  CollisionDialog(const Collision& collision, QWidget* parent);

  CollisionAnswer Answer() const { return answer_; }
  // Shows the dialog modally and returns the answer (Cancel when closed).
  static CollisionAnswer Ask(const Collision& collision, QWidget* parent);

 private:
  CollisionAnswer answer_ = CollisionAnswer::kCancel;
};

}  // namespace zef
