// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "player/panel_rules.h"

namespace zef {

// Stands where the player's display picture goes until a preview display is
// set: a dark screen that shows the play state and what plays.
class DisplayPlaceholder : public QWidget {
  Q_OBJECT
 public:
  explicit DisplayPlaceholder(QWidget* parent = nullptr);

  // The play state and what plays (title and artist, or the file's name as
  // the title).
  void SetState(PanelState state, const QString& title, const QString& artist);
  QSize sizeHint() const override { return {150, 96}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PanelState state_ = PanelState::kNothingLoaded;
  QString title_;
  QString artist_;
};

}  // namespace zef
