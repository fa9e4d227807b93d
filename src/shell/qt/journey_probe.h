// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace zef {

// For the journeys that drive the real program with real input events
// (ZEF_WIDGET_PROBE set): writes on standard error where things are on the
// screen, as "zef-manager: button ID X Y WIDTH HEIGHT" for every visible
// skinned button under `root` (and "zef-manager: place modelChooser X Y W H")
// when the probe starts and whenever a probed panel is shown, and "zef-manager: shown NAME X Y WIDTH HEIGHT" or
// "zef-manager: hidden NAME" when a widget of `root` with an object name in
// `names` is shown or hidden. Coordinates are global, in logical pixels.
class JourneyProbe : public QObject {
 public:
  JourneyProbe(QWidget* root, QStringList names);

  // Writes the buttons now.
  void ReportButtons();
  // Writes one line "zef-manager: TEXT" while ZEF_WIDGET_PROBE is set.
  static void Say(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* root_;
  QStringList names_;
};

// The probe of the running program when ZEF_WIDGET_PROBE is set, else nullptr.
JourneyProbe* ActiveJourneyProbe();
// Starts the probe over the main window `root` when ZEF_WIDGET_PROBE is set.
void StartJourneyProbe(QWidget* root);

}  // namespace zef
