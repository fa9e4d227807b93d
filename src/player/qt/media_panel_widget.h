// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/qt/shell_panel.h"
#include "player/media_panel.h"
#include "player/media_panel_view.h"
#include "player/panel_preview.h"
#include "player/preview.h"

class QLabel;
class QSlider;
class QHBoxLayout;

namespace zef {

class BitmapButton;
class ElidedLabel;
class PreviewDisplayWidget;
class PreviewEditor;
class SyncMoveControls;
class ToggleButton;
class MediaPlayerControl;
class MessageSink;
class SeekSlider;

// The media panel below the music list: play, pause and stop buttons
// (ids 4002, 4003, 4004), the position slider (1005), the volume slider
// (1003), the time text, what plays, the player's display picture with the
// preview's lyric rows, and the sync move controls (4000, 4001 and the
// value edit 1013). The rules live in MediaPanel and Preview; this widget
// shows and forwards.
//
// Private messages: a skinned button's click (0x4CC with its id) and the
// shutdown request (0x4CE: playback stops, then 0x4CF answers the main
// window) arrive as events; the panel asks the main window to hide or show
// it (0x6BC, 0x6BD) and to list the current folder again (0x603).
class MediaPanelWidget : public ShellPanel, private MediaPanelView {
  Q_OBJECT
 public:
  static constexpr int kPlayButton = 4002;
  static constexpr int kPauseButton = 4003;
  static constexpr int kStopButton = 4004;
  // The buttons of the panel's dialog that do the same.
  static constexpr int kDialogPlay = 1014;
  static constexpr int kDialogPause = 1015;
  static constexpr int kDialogStop = 1016;
  static constexpr int kVolumeSliderId = 1003;
  static constexpr int kPositionSliderId = 1005;

  // `control`, `sink` and `host` (the main window's side; nullptr for none)
  // must outlive the widget.
  MediaPanelWidget(MediaPlayerControl& control, MessageSink& sink, MediaPanelHost* host = nullptr,
                   QWidget* parent = nullptr);
  ~MediaPanelWidget() override;

  // The commands of the main window, the list's "&Play" and the sync editor.
  void Play();
  void PlayFile(const std::string& path);
  void Pause();
  void Stop();
  // The panel's rules, for the sync editor (IsActive, GetPosition, SeekTo,
  // SeekBy) and for tests.
  MediaPanel& Panel() { return panel_; }

  // Posts 0x6BD (show) or 0x6BC (hide) to the parent window.
  void RequestShow();
  void RequestHide();

  // The player display preview the panel drives (its own Preview unless
  // another is set), and a picture that takes the place of its display
  // picture (the widget takes `display`).
  void SetPreview(PanelPreview& preview);
  void SetPreviewDisplay(QWidget* display);
  // The sync editor's rows for editor mode (nullptr: none); kept alive by
  // the caller.
  void SetPreviewEditor(PreviewEditor* editor);
  // The preview's rules and its picture, for the sync editor and tests.
  Preview& PanelPreviewRules() { return preview_; }
  PreviewDisplayWidget* PreviewPicture() const { return preview_display_; }
  SyncMoveControls* SyncMove() const { return sync_move_; }
  // Another player model was chosen: an idle display takes its shape.
  void FollowCurrentModel();
  // More controls in the button row, after stop (the sync move buttons and
  // their value, for one); the widget takes `widget`. Their clicks, posted
  // to the panel as 0x4CC, come back as otherButtonClicked.
  void AddButtonRowWidget(QWidget* widget);

  // The widgets, for tests and for the window's key handling.
  QSlider* PositionSliderWidget() const;
  QSlider* VolumeSliderWidget() const;
  BitmapButton* Button(int id) const;
  // Whether the play (4002) or pause (4003) button shows pressed.
  bool ButtonOn(int id) const;
  QString TimeText() const;
  QString InformationText() const;

 signals:
  // The state changed (for the main window's status and tests).
  void stateChanged();
  // A skinned button of the panel other than play, pause and stop.
  void otherButtonClicked(int id);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void OnShutdownRequest() override;

 private:
  // MediaPanelView
  void SetPlayPressed(bool pressed) override;
  void SetPausePressed(bool pressed) override;
  void StartTimer(PanelTimer timer) override;
  void KillTimer(PanelTimer timer) override;
  void SetPositionRange(int maximum) override;
  void SetPositionSlider(int value) override;
  int VolumeSlider() const override;
  void ShowTime(const std::string& text, bool blink) override;
  void ShowInformation(const PanelInformation& information) override;
  void ClearInformation() override;
  void Repaint() override;
  void RequestListRefresh() override;

  void BuildWidgets();
  ToggleButton* MakeToggle(int id, int bitmap, int glyph, int size, bool primary, const QString& tip);
  void OnButton(int id);
  void ShowInformationText();
  // The main window: where the panel's messages go.
  QObject* MainWindow();

  MediaPlayerControl& control_;
  MediaPanelHost default_host_;
  PreviewDisplayWidget* preview_display_;
  Preview preview_;
  MediaPanel panel_;

  QTimer tick_timer_;
  QTimer blink_timer_;
  QWidget* display_ = nullptr;
  SyncMoveControls* sync_move_ = nullptr;
  QHBoxLayout* display_row_ = nullptr;
  QHBoxLayout* button_row_ = nullptr;
  ToggleButton* play_ = nullptr;
  ToggleButton* pause_ = nullptr;
  BitmapButton* stop_ = nullptr;
  SeekSlider* position_ = nullptr;
  QSlider* volume_ = nullptr;
  QLabel* time_ = nullptr;
  ElidedLabel* information_ = nullptr;
  QLabel* sound_note_ = nullptr;
  QString title_;
  QString artist_;
  bool play_pressed_ = false;
  bool pause_pressed_ = false;
};

}  // namespace zef
