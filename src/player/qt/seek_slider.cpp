// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/seek_slider.h"

#include <QEvent>
#include <QProxyStyle>

namespace zef {

namespace {

// The left button sets the slider to the place clicked, then drags it.
class JumpClickStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

SeekSlider::SeekSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  auto* jump = new JumpClickStyle(style()->name());
  jump->setParent(this);
  setStyle(jump);
}

bool SeekSlider::event(QEvent* event) {
  // A disabled widget ignores the mouse; the click still reaches this point.
  if (!isEnabled() && event->type() == QEvent::MouseButtonPress) {
    emit disabledClicked();
    return true;
  }
  return QSlider::event(event);
}

}  // namespace zef
