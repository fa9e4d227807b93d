// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>

namespace zef {

// A horizontal slider whose handle jumps to where the groove is clicked and
// follows the pointer from there, as media players' position bars do.
// A click while the slider is disabled is reported by disabledClicked.
class SeekSlider : public QSlider {
  Q_OBJECT
 public:
  explicit SeekSlider(QWidget* parent = nullptr);

 signals:
  void disabledClicked();

 protected:
  bool event(QEvent* event) override;
};

}  // namespace zef
