// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "player/sync_value_edit.h"

class QLineEdit;

namespace zef {

class BitmapButton;

// The sync move controls of the media panel: the earlier (4000) and later
// (4001) buttons and the value edit (1013, seconds, at most four
// characters). A click is passed on to the parent as the private message
// kButtonClicked with the button's id, as the panel's own buttons do.
class SyncMoveControls : public QWidget, public SyncValueEdit {
  Q_OBJECT
 public:
  static constexpr int kEarlierButton = 4000;
  static constexpr int kLaterButton = 4001;
  // The buttons of the panel's dialog that do the same.
  static constexpr int kDialogLater = 1011;
  static constexpr int kDialogEarlier = 1012;
  static constexpr int kValueEditId = 1013;

  explicit SyncMoveControls(QWidget* parent = nullptr);

  // SyncValueEdit
  std::string Text() const override;
  void SetText(const std::string& text) override;

  BitmapButton* Button(int id) const;
  QLineEdit* ValueEdit() const { return edit_; }

 protected:
  bool event(QEvent* event) override;

 private:
  BitmapButton* MakeButton(int id, const QString& label, bool earlier);

  BitmapButton* earlier_ = nullptr;
  BitmapButton* later_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

}  // namespace zef
