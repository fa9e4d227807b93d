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

  void SetState(PanelState state, const QString& title);
  QSize sizeHint() const override { return {196, 112}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PanelState state_ = PanelState::kNothingLoaded;
  QString title_;
};

}  // namespace zef
