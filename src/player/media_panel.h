// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "player/media_panel_view.h"
#include "player/media_player_control.h"
#include "player/panel_rules.h"
#include "player/preview_host.h"

namespace zef {

class MessageSink;
class PanelPreview;

// The media panel's rules: the play, pause, stop and seek operations with
// their checks and messages, the control's events, the two timers and the
// sliders. The widget forwards its buttons, sliders and timers here and
// shows what it is told; everything runs on the user interface thread.
class MediaPanel : public MediaPlayerEvents, public PreviewHost {
 public:
  MediaPanel(MediaPlayerControl& control, MediaPanelView& view, MediaPanelHost& host, PanelPreview& preview,
             MessageSink& sink);
  ~MediaPanel() override;
  MediaPanel(const MediaPanel&) = delete;
  MediaPanel& operator=(const MediaPanel&) = delete;

  // Plays the file selected in the music list (the host's selection).
  void Play();
  // Plays `path` as if it were the selected file.
  void PlayFile(const std::string& path);
  void Pause();
  void Stop();
  // Playing or paused.
  bool IsActive() const;
  // The position, split for the sync editor; while the panel is not active,
  // the last position read.
  PanelPosition GetPosition();
  // Plays from `centiseconds` (starting Play first when not active).
  void SeekTo(int32_t centiseconds);
  // Moves by `seconds` while active, never below 0.
  void SeekBy(int32_t seconds);

  // The widget's timers.
  void OnTickTimer();
  void OnBlinkTimer();
  // The volume slider moved (dragged or released) to `v`.
  void OnVolumeSlider(int v);
  // The position slider: dragging starts and ends, the thumb moves while
  // dragged, the slider is released at `value`, or clicked while disabled.
  void SetSliderDragging(bool dragging);
  void OnPositionSliderTrack(int value);
  void OnPositionSliderReleased(int value);
  void OnDisabledSliderClick();
  // The preview the panel drives from now on (kept alive by the caller).
  void SetPreview(PanelPreview& preview) { preview_ = &preview; }
  // Finishes playing for good (the main window closes): stops without a
  // sound and kills the timers.
  void Shutdown();

  // PreviewHost
  std::string SelectedMusicFile() override { return host_.SelectedMusicFile(); }
  bool EditorMode() override { return host_.EditorMode(); }
  std::string CloseHeldFile() override;
  void RequestListRefresh() override { view_.RequestListRefresh(); }

  // MediaPlayerEvents
  void OnPlayStateChange(int old_state, int new_state) override;
  void OnPositionChange(double old_position, double new_position) override;
  void OnPlayError(const std::string& detail) override;

  PanelState State() const { return PanelStateFromControl(control_.PlayState()); }
  const std::string& CurrentPath() const { return current_path_; }
  int LastPlayState() const { return last_play_state_; }
  bool Started() const { return started_; }
  bool Blink() const { return blink_; }
  int32_t DurationCs() const { return duration_cs_; }
  bool Vbr() const { return vbr_; }
  // The position slider's maximum: 100 until playback starts, then the
  // duration in whole seconds.
  int PositionRange() const { return position_range_; }

 private:
  void PlayPath(const std::string& path);
  // Step 5 of Play when nothing plays: load the lyrics, open and start.
  void StartPlaying();
  // Steps of Play that wait until the file plays: the file information,
  // the music list's time column, the information display.
  void AfterStart();
  // What the control's stopped event does; also after a stop the panel
  // makes itself.
  void HandleStopped();
  void MoveTo(double seconds);
  void ShowStoppedTime();
  void StopWithoutSound();

  MediaPlayerControl& control_;
  MediaPanelView& view_;
  MediaPanelHost& host_;
  PanelPreview* preview_;
  MessageSink& sink_;

  std::string current_path_;
  int last_play_state_ = kControlClosed;
  bool started_ = false;
  bool blink_ = false;
  int32_t duration_cs_ = 0;
  bool vbr_ = false;
  bool dragging_ = false;
  bool ding_ = true;
  bool after_start_pending_ = false;
  int position_range_ = 100;
  double last_position_ = 0;
};

}  // namespace zef
