// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/journey_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/bitmap_button.h"

namespace zef {

namespace {

// The one probe of the process. StartJourneyProbe sets it, and the destroyed connection sets it
// back to nullptr, so ActiveJourneyProbe stops returning a probe once it is deleted.
JourneyProbe* active = nullptr;

// Gives the widget's global top-left corner and its size as "X Y WIDTH HEIGHT", the form every
// probe line uses.
QString Place(const QWidget* widget) {
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
}

}  // namespace

JourneyProbe::JourneyProbe(QWidget* root, QStringList names)
    : QObject(root), root_(root), names_(std::move(names)) {
  // The filter is application-wide, so a panel's Show and Hide events arrive whatever its parent
  // is. eventFilter then keeps only the named widgets under root_.
  qApp->installEventFilter(this);
}

void JourneyProbe::Say(const QString& text) {
  // Without the variable nothing is written. This lets the static Say be called from anywhere,
  // even when no probe exists.
  if (std::getenv("ZEF_WIDGET_PROBE") == nullptr) return;
  std::fprintf(stderr, "zef-manager: %s\n", qPrintable(text));
  std::fflush(stderr);
}

void JourneyProbe::ReportButtons() {
  // BitmapButton has no meta-object of its own: findChildren cannot tell it.
  for (QWidget* widget : root_->findChildren<QWidget*>()) {
    auto* button = dynamic_cast<BitmapButton*>(widget);
    if (button && button->isVisible())
      Say(QStringLiteral("button %1 %2").arg(button->Id()).arg(Place(button)));
  }
  if (auto* chooser = root_->findChild<QWidget*>(QStringLiteral("modelChooser")); chooser && chooser->isVisible())
    Say(QStringLiteral("place modelChooser %1").arg(Place(chooser)));
}

bool JourneyProbe::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only Show and Hide matter here. Returning false, here and below, lets every event go on
  // unchanged.
  if (type != QEvent::Show && type != QEvent::Hide) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // isAncestorOf limits the probe to root_'s descendants, so a widget with the same name in
  // another window is ignored.
  if (!widget || !names_.contains(widget->objectName()) || !root_->isAncestorOf(widget)) return false;
  if (type == QEvent::Show) {
    // After the layout that follows the show.
    QMetaObject::invokeMethod(
        this,
        [this, widget = QPointer<QWidget>(widget)] {
          // The QPointer becomes null if the widget is deleted before the queued call runs. A
          // widget that was hidden again in the meantime is skipped too.
          if (!widget || !widget->isVisible()) return;
          Say(QStringLiteral("shown %1 %2").arg(widget->objectName(), Place(widget)));
          ReportButtons();
        },
        Qt::QueuedConnection);
  } else {
    Say(QStringLiteral("hidden %1").arg(widget->objectName()));
  }
  return false;
}

JourneyProbe* ActiveJourneyProbe() { return active; }

void StartJourneyProbe(QWidget* root) {
  if (std::getenv("ZEF_WIDGET_PROBE") == nullptr || active != nullptr) return;
  // The probe is parented to root, so it is deleted with the main window.
  active = new JourneyProbe(
      root, {QStringLiteral("mediaPanel"), QStringLiteral("syncEditor"), QStringLiteral("syncEditorBar")});
  QObject::connect(active, &QObject::destroyed, [] { active = nullptr; });
}

}  // namespace zef
