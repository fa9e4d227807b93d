// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/media_panel.h"

#include <cstring>

#include "lyrics/model_catalogue.h"
#include "marking/marking_engine.h"
#include "media/id3_tags.h"
#include "platform/message_sink.h"
#include "player/chime.h"
#include "player/panel_preview.h"
#include "player/play_checks.h"
#include "player/player_messages.h"
#include "zef/file_info.h"
#include "zef/file_info_reader.h"

namespace zef {

namespace {

// The info fields are fixed-size arrays that may lack a terminator; strnlen stops at the array
// size, so a full field is copied whole without reading past it.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

PanelInformation InformationOf(const FileInfo& info, const std::string& path) {
  PanelInformation out{Field(info.title, sizeof info.title), Field(info.artist, sizeof info.artist), {}};
  if (out.title.empty() && out.artist.empty()) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Example: "/music/song.mp3" gives "song"; a name of four characters or fewer gives an empty
    // label.
    out.file_label = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  }
  return out;
}

bool Opening(int state) { return state == kControlOpening; }

}  // namespace

MediaPanel::MediaPanel(MediaPlayerControl& control, MediaPanelView& view, MediaPanelHost& host,
                       PanelPreview& preview, MessageSink& sink)
    : control_(control), view_(view), host_(host), preview_(&preview), sink_(sink) {}

MediaPanel::~MediaPanel() = default;

void MediaPanel::Play() { PlayPath(host_.SelectedMusicFile()); }

void MediaPanel::PlayFile(const std::string& path) { PlayPath(path); }

// The blink timer is killed first, so every way out, including the refusals below, leaves no
// blinking pause display; the checks run in order: empty path, play protection, marking for
// another model, then the control's state.
void MediaPanel::PlayPath(const std::string& path) {
  view_.KillTimer(PanelTimer::kBlink);
  blink_ = false;
  current_path_ = path;
  if (path.empty()) {
    view_.SetPlayPressed(false);
    view_.SetPausePressed(false);
    control_.Stop();
    view_.ClearInformation();
    preview_->Clear();
    view_.KillTimer(PanelTimer::kTick);
    sink_.Show(kMsgNoMusicFile, MessageKind::Warning);
    return;
  }
  if (std::string message = PlayProtectionMessage(path); !message.empty()) {
    view_.SetPlayPressed(false);
    sink_.Show(message, MessageKind::Warning);
    return;
  }
  FileInfo info;
  ReadFileInfo(path, info, sink_);
  if (MarkedForOtherModel(info)) {
    view_.SetPlayPressed(false);
    view_.SetPausePressed(false);
    sink_.Show(kMsgOtherModel, MessageKind::Warning);
    return;
  }
  int state = control_.PlayState();
  bool busy = state == kControlPaused || state == kControlPlaying || Opening(state);
  // Stop clears current_path_ when something is busy, so the chosen path is set again and the
  // state read afresh after the silent stop.
  if (busy && control_.FileName() != path) {
    // Another file plays: it stops, and the chosen one starts.
    StopWithoutSound();
    current_path_ = path;
    state = control_.PlayState();
  }
  // The same file paused: resumes from where it stands instead of restarting.
  if (state == kControlPaused) {
    view_.SetPlayPressed(true);
    view_.SetPausePressed(false);
    control_.Play();
    view_.Repaint();
    return;
  }
  // The same file already playing or being opened: nothing more to do.
  if (state == kControlPlaying || Opening(state)) return;
  view_.SetPlayPressed(true);
  view_.SetPausePressed(false);
  StartPlaying();
}

void MediaPanel::StartPlaying() {
  const std::string path = current_path_;
  // In editor mode the lyrics come from the editor; otherwise a failed load from the file leads to
  // the VBR check and the offer to mark.
  if (host_.EditorMode()) {
    preview_->LoadFromEditor();
  } else if (!preview_->LoadFromFile(path)) {
    if (control_.FileName() == path) control_.Stop();
    FileInfo info;
    ReadFileInfo(path, info, sink_);
    // A VBR file that the current model cannot play is refused: its title and artist go to the
    // search fields and the control lets go of the file.
    if (info.bit_rate == FileInfo::kBitRateVbr && !CurrentSupportsVbr()) {
      control_.Stop();
      view_.SetPlayPressed(false);
      view_.SetPausePressed(false);
      host_.SetSearchFields(Field(info.title, sizeof info.title), Field(info.artist, sizeof info.artist));
      sink_.Show(kMsgVbrNotSupported, MessageKind::Warning);
      control_.SetFileName("");
      return;
    }
    // A file that cannot even be read has nothing to mark: it goes on to
    // fail to play, with that message, instead of offering the marking.
    bool loaded = false;
    // Play goes on even when the marking is declined or the lyrics still do not load; only the
    // lyrics are dropped.
    if (IsReadableFile(path) && sink_.Show(kMsgAskMarkFirst, MessageKind::Question) == MessageAnswer::Yes) {
      host_.MarkSelectedFile();
      loaded = preview_->LoadFromFile(path);
    }
    if (!loaded) preview_->DropLyrics();
  }
  // Volume and file name are set before Play, so a failing Play leaves the path in FileName for
  // OnPlayError to read.
  control_.SetVolume(VolumeFromSlider(view_.VolumeSlider()));
  control_.SetFileName(path);
  if (!control_.Play()) {
    OnPlayError("the player could not start");
    return;
  }
  // The file is being opened; the rest of the start waits until it plays
  // (a file that fails to open never gets there).
  after_start_pending_ = true;
  view_.Repaint();
}

void MediaPanel::AfterStart() {
  const std::string path = control_.FileName();
  FileInfo info;
  ReadFileInfo(path, info, sink_);
  // A VBR file that got this far is stopped here; HandleStopped leaves the control not playing,
  // which OnPlayStateChange checks right after AfterStart returns.
  duration_cs_ = info.play_time_cs;
  vbr_ = info.bit_rate == FileInfo::kBitRateVbr;
  std::optional<std::string> listed = CorrectedListTime(host_.ListedTime(path), duration_cs_, vbr_);
  if (vbr_) {
    control_.Stop();
    host_.SetListedTime(path, *listed);
    sink_.Show(kMsgVbrNotSupported, MessageKind::Warning);
    preview_->DropLyrics();
    HandleStopped();
    return;
  }
  if (listed) host_.SetListedTime(path, *listed);
  view_.ShowInformation(InformationOf(info, path));
}

void MediaPanel::Pause() {
  // Only a file that is both chosen and held and currently playing is paused; held but not playing
  // returns quietly, and nothing held chimes.
  if (!current_path_.empty() && !control_.FileName().empty()) {
    if (control_.PlayState() != kControlPlaying) return;
    view_.SetPlayPressed(false);
    view_.SetPausePressed(true);
    control_.Pause();
    blink_ = true;
    // The tick timer keeps running; the blink timer toggles blink_ every 500 ms so the shown
    // position blinks.
    view_.StartTimer(PanelTimer::kBlink);
    view_.Repaint();
    return;
  }
  view_.SetPausePressed(false);
  PlayChime();
}

void MediaPanel::Stop() {
  view_.KillTimer(PanelTimer::kBlink);
  blink_ = false;
  view_.SetPlayPressed(false);
  view_.SetPausePressed(false);
  int state = control_.PlayState();
  // A file still being opened stops as one that plays.
  bool busy = state == kControlPaused || state == kControlPlaying || Opening(state);
  // Clearing the file name before Stop closes the file; with nothing busy the stop only chimes,
  // unless StopWithoutSound or OnPlayError cleared ding_.
  if (!current_path_.empty() && !control_.FileName().empty() && busy) {
    view_.KillTimer(PanelTimer::kTick);
    control_.SetFileName("");
    control_.Stop();
    control_.SetCurrentPosition(0);
    current_path_.clear();
    host_.ClearSearchField();
    preview_->Clear();
    after_start_pending_ = false;
    ShowStoppedTime();
    view_.Repaint();
  } else if (ding_) {
    PlayChime();
  }
}

// ding_ is cleared only for this one nested Stop, then restored.
void MediaPanel::StopWithoutSound() {
  ding_ = false;
  Stop();
  ding_ = true;
}

std::string MediaPanel::CloseHeldFile() {
  const std::string held = control_.FileName();
  if (held.empty()) return held;
  StopWithoutSound();
  // Stop lets go of the file only when it was busy; a held file that was stopped or closed is
  // released here instead.
  if (!control_.FileName().empty()) {
    control_.SetFileName("");
    current_path_.clear();
    preview_->Clear();
  }
  return held;
}

bool MediaPanel::IsActive() const { return IsActiveState(State()); }

PanelPosition MediaPanel::GetPosition() {
  // last_position_ is refreshed only while active, so after a stop this returns the last position
  // read before it.
  if (IsActive()) last_position_ = control_.CurrentPosition();
  return PanelPosition::FromSeconds(last_position_);
}

void MediaPanel::SeekTo(int32_t centiseconds) {
  if (!IsActive()) {
    Play();
  } else if (host_.EditorMode()) {
    preview_->LoadFromEditor();
  }
  // Example: 12345 cs moves to 123.45 s; zero or negative moves to 0.
  MoveTo(centiseconds > 0 ? centiseconds * 0.01 : 0);
}

void MediaPanel::SeekBy(int32_t seconds) {
  if (!IsActive()) return;
  // Example: at 3.2 s, moving by -5 gives -1.8, clamped to 0; there is no upper clamp.
  double target = control_.CurrentPosition() + seconds;
  if (target < 0) target = 0;
  MoveTo(target);
}

void MediaPanel::MoveTo(double seconds) {
  control_.SetCurrentPosition(seconds);
  // The preview gets whole seconds, truncated.
  preview_->SeekToSeconds(static_cast<int>(seconds));
}

void MediaPanel::OnTickTimer() {
  double position = control_.CurrentPosition();
  last_position_ = position;
  preview_->Tick(position, duration_cs_, blink_);
  view_.ShowTime(TimeText(position, duration_cs_), blink_);
  // While the user drags, the thumb is left alone so it follows the mouse.
  if (!dragging_) view_.SetPositionSlider(static_cast<int>(position));
}

void MediaPanel::OnBlinkTimer() {
  blink_ = !blink_;
  OnTickTimer();
}

void MediaPanel::OnVolumeSlider(int v) { control_.SetVolume(VolumeFromSlider(v)); }

void MediaPanel::SetSliderDragging(bool dragging) { dragging_ = dragging; }

// The slider's range is the duration in whole seconds from the start of
// playback on, and it is disabled before: its value is always seconds.
void MediaPanel::OnPositionSliderTrack(int value) {
  // The playback position follows the thumb live while it is dragged.
  if (IsActive()) MoveTo(value);
}

void MediaPanel::OnPositionSliderReleased(int value) {
  if (IsActive()) MoveTo(value);
}

void MediaPanel::OnDisabledSliderClick() { PlayChime(); }

void MediaPanel::Shutdown() {
  view_.KillTimer(PanelTimer::kTick);
  view_.KillTimer(PanelTimer::kBlink);
  blink_ = false;
  // Unlike Stop, this neither chimes nor resets the time display, and it closes the file only when
  // one is held or the control is not closed.
  if (!control_.FileName().empty() || control_.PlayState() != kControlClosed) {
    control_.SetFileName("");
    control_.Stop();
  }
  current_path_.clear();
  after_start_pending_ = false;
  preview_->Clear();
}

// Unlike Stop, this runs whatever the state, never chimes and leaves the search field alone.
void MediaPanel::HandleStopped() {
  view_.KillTimer(PanelTimer::kTick);
  view_.KillTimer(PanelTimer::kBlink);
  blink_ = false;
  view_.SetPlayPressed(false);
  view_.SetPausePressed(false);
  control_.SetFileName("");
  control_.Stop();
  control_.SetCurrentPosition(0);
  current_path_.clear();
  preview_->Clear();
  after_start_pending_ = false;
  ShowStoppedTime();
  view_.Repaint();
}

void MediaPanel::ShowStoppedTime() {
  duration_cs_ = 0;
  view_.ShowTime(TimeText(0, 0), false);
  view_.SetPositionSlider(0);
}

void MediaPanel::OnPlayStateChange(int /*old_state*/, int new_state) {
  // Before the first fresh start, a pause-to-play transition is only recorded; it starts no timer
  // and no preview.
  if (last_play_state_ == kControlPaused && new_state == kControlPlaying && !started_) {
    last_play_state_ = new_state;
    return;
  }
  // Every stopped event, including the end of the file, resets the panel through HandleStopped.
  if (new_state == kControlStopped) {
    HandleStopped();
    last_play_state_ = kControlStopped;
    return;
  }
  last_play_state_ = new_state;
  // Paused, opening or closed: only the buttons and display are redrawn.
  if (new_state != kControlPlaying) {
    view_.Repaint();
    return;
  }
  if (after_start_pending_) {
    after_start_pending_ = false;
    AfterStart();
    // AfterStart may have stopped a VBR file; then nothing more is started.
    if (control_.PlayState() != kControlPlaying) return;
  }
  // The position is truncated, so anything under one second counts as the beginning. Example:
  // 24567 cs gives a slider range of 245 seconds; the immediate tick updates the display at once.
  if (static_cast<int>(control_.CurrentPosition()) == 0) {
    // A fresh start from the beginning of the file.
    view_.StartTimer(PanelTimer::kTick);
    FileInfo info;
    ReadFileInfo(control_.FileName(), info, sink_);
    duration_cs_ = info.play_time_cs;
    position_range_ = duration_cs_ / 100;
    view_.SetPositionRange(position_range_);
    preview_->Start(duration_cs_);
    started_ = true;
    OnTickTimer();
  }
  view_.Repaint();
}

void MediaPanel::OnPositionChange(double /*old_position*/, double new_position) {
  preview_->OnPositionChange(new_position);
}

void MediaPanel::OnPlayError(const std::string& /*detail*/) {
  // The path is read before Stop, which can close the file.
  const std::string path = control_.FileName();
  after_start_pending_ = false;
  ding_ = false;
  Stop();
  ding_ = true;
  view_.ClearInformation();
  // With a working sound card the failure lies in the file; only a removable ID3v2 tag is offered
  // for deletion, and after a deletion the list is read again.
  if (control_.IsSoundCardEnabled()) {
    sink_.Show(kMsgAbnormal, MessageKind::Error);
    control_.SetFileName("");
    // Only a tag in front of an OGG stream can be deleted to make the file
    // play; other files are not asked about.
    if (HasRemovableId3v2(path) &&
        sink_.Show(kMsgAskDeleteTag, MessageKind::Question) == MessageAnswer::Yes && StripId3v2FromOgg(path)) {
      view_.RequestListRefresh();
      sink_.Show(kMsgTagDeleted, MessageKind::Information);
    }
  } else {
    sink_.Show(kMsgNoSoundCard, MessageKind::Error);
    control_.SetFileName("");
  }
  view_.Repaint();
}

}  // namespace zef
