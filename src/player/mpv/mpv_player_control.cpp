// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mpv/mpv_player_control.h"

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "player/mpv/mpv_audio_player.h"

namespace zef {

namespace {

// mpv's silent audio output: the one the control falls back to when no sound device opens, and the
// one that, when asked for in the options, rules that fallback out.
constexpr const char kNullOutput[] = "null";

// The states in which a file is handed to mpv; Stop and SetFileName unload only in these.
bool Busy(int state) { return state == kControlOpening || state == kControlPlaying || state == kControlPaused; }

// mpv's volume is a percentage on a cubic scale: the gain is (volume/100)^3.
double MpvVolume(int hundredths_db) {
  // -10000 and below is silence, and a positive value is held to 0, full volume. Example: -301
  // gives the gain 10^(-301/2000) ≈ 0.707, and its cube root gives a volume of about 89.1.
  if (hundredths_db <= -10000) return 0;
  double gain = std::pow(10.0, std::min(hundredths_db, 0) / 2000.0);
  return 100.0 * std::cbrt(gain);
}

}  // namespace

MpvPlayerControl::Options MpvPlayerControl::DefaultOptions() { return Options{AudioOutputSetting()}; }

// UseCNumbers runs before the thread starts, because mpv_initialize on that thread needs the C
// number format. The thread writes only starting_handle_, and EnsureHandle copies it into handle_
// after the join.
MpvPlayerControl::MpvPlayerControl(Options options) : options_(std::move(options)) {
  UseCNumbers();
  starting_ = std::thread([this] { starting_handle_ = CreateAudioPlayer(options_.audio_output, "zef-manager"); });
}

MpvPlayerControl::~MpvPlayerControl() {
  {
    // The wake function is cleared under its mutex first, so a wakeup that comes from mpv's thread
    // during teardown calls nothing. EnsureHandle then joins the starting thread, so the thread
    // does not outlive the object even when no file was played.
    std::lock_guard lock(wake_mutex_);
    wake_ = nullptr;
  }
  handler_ = nullptr;
  EnsureHandle();
  if (handle_ != nullptr) {
    // Removed before destroying, so libmpv keeps no pointer to this object while it shuts down.
    mpv_set_wakeup_callback(handle_, nullptr, nullptr);
    mpv_terminate_destroy(handle_);
  }
}

bool MpvPlayerControl::EnsureHandle() {
  // Takes over the started player once. A failed start is remembered in handle_failed_ and not
  // waited for again, and a volume set before the player existed is applied here.
  if (handle_ != nullptr) return true;
  if (handle_failed_) return false;
  if (starting_.joinable()) starting_.join();
  handle_ = starting_handle_;
  if (handle_ == nullptr) {
    handle_failed_ = true;
    return false;
  }
  mpv_set_wakeup_callback(handle_, &MpvPlayerControl::OnMpvWakeup, this);
  double volume = MpvVolume(volume_);
  mpv_set_property(handle_, "volume", MPV_FORMAT_DOUBLE, &volume);
  return true;
}

void MpvPlayerControl::OnMpvWakeup(void* self) { static_cast<MpvPlayerControl*>(self)->RequestWake(); }

void MpvPlayerControl::RequestWake() {
  // Can run on mpv's thread. The exchange folds any number of wakes into one call of wake_ until
  // DeliverEvents clears the flag. With no wake function the flag is put back, so a wake function
  // set later still gets its first call. The mutex keeps wake_ from being replaced while it runs.
  if (wake_pending_.exchange(true)) return;
  std::lock_guard lock(wake_mutex_);
  if (wake_) {
    wake_();
  } else {
    wake_pending_ = false;
  }
}

void MpvPlayerControl::SetEventHandler(MediaPlayerEvents* handler, std::function<void()> wake) {
  handler_ = handler;
  {
    std::lock_guard lock(wake_mutex_);
    wake_ = std::move(wake);
  }
  // Cleared so that a flag left by the previous wake function does not block the new one. The wake
  // then lets a new handler receive the events already queued.
  wake_pending_ = false;
  if (handler_ != nullptr) RequestWake();
}

void MpvPlayerControl::Queue(Event event) {
  // Events reach the handler only through DeliverEvents, never from inside the call that caused
  // them.
  events_.push_back(std::move(event));
  RequestWake();
}

void MpvPlayerControl::SetState(int state) {
  // Only changes are queued, so setting the same state twice gives one event.
  if (state == state_) return;
  state_ = state;
  Queue(Event::State(state));
}

void MpvPlayerControl::SetPause(bool pause) {
  int flag = pause ? 1 : 0;
  mpv_set_property(handle_, "pause", MPV_FORMAT_FLAG, &flag);
}

double MpvPlayerControl::CurrentPosition() const {
  // Closed gives 0. Stopped and opening give the position playback will start from, e.g. 42 after
  // SetCurrentPosition(42) while stopped.
  switch (state_) {
    case kControlClosed:
      return 0;
    case kControlStopped:
    case kControlOpening:
      return start_position_.value_or(0);
    default:
      break;
  }
  // A file held at its start reports 0, a seek in progress reports its target, and a paused file
  // reports the position held at the pause or set by the finished seek. Otherwise the result is
  // mpv's audio clock, then its time position, and when both fail the last value read.
  if (waiting_at_start_) return 0;
  if (seeking_) return seek_to_;
  if (state_ == kControlPaused && held_position_) return *held_position_;
  double position = 0;
  if (mpv_get_property(handle_, "audio-pts", MPV_FORMAT_DOUBLE, &position) >= 0 ||
      mpv_get_property(handle_, "time-pos", MPV_FORMAT_DOUBLE, &position) >= 0) {
    last_position_ = std::max(0.0, position);
  }
  return last_position_;
}

std::optional<double> MpvPlayerControl::AudioClock() const {
  double position = 0;
  if (handle_ == nullptr || mpv_get_property(handle_, "audio-pts", MPV_FORMAT_DOUBLE, &position) < 0) {
    return std::nullopt;
  }
  return position;
}

double MpvPlayerControl::Duration() const {
  double duration = 0;
  if (handle_ == nullptr || !entry_loaded_ ||
      mpv_get_property(handle_, "duration", MPV_FORMAT_DOUBLE, &duration) < 0) {
    return 0;
  }
  return duration;
}

void MpvPlayerControl::SetCurrentPosition(double seconds) {
  // mpv reads a negative absolute position from the end of the file.
  seconds = std::max(0.0, seconds);
  // When stopped, the start position is stored and its change is reported at once. When opening or
  // held at the start, it is only stored, for ReleaseStart to seek to.
  if (state_ == kControlClosed) return;
  if (state_ == kControlStopped) {
    double old = start_position_.value_or(0);
    start_position_ = seconds;
    Queue(Event::Position(old, seconds));
    return;
  }
  if (state_ == kControlOpening || waiting_at_start_) {
    start_position_ = seconds;
    return;
  }
  // In a chain of seeks the starting point is kept from the first one: at 10 s, seeking to 30 and
  // then to 50 before mpv restarts reports a move from 10 to 50.
  if (!seeking_) seek_from_ = CurrentPosition();
  Seek(seconds);
}

void MpvPlayerControl::Seek(double seconds) {
  // Set before the command, so CurrentPosition reports the target at once. It is cleared by the
  // entry's next playback restart, or here when mpv rejects the command.
  seeking_ = true;
  seek_to_ = seconds;
  // The target as a number, not as text: no locale can change its form.
  mpv_node args[3];
  args[0].format = MPV_FORMAT_STRING;
  args[0].u.string = const_cast<char*>("seek");
  args[1].format = MPV_FORMAT_DOUBLE;
  args[1].u.double_ = seconds;
  args[2].format = MPV_FORMAT_STRING;
  args[2].u.string = const_cast<char*>("absolute+exact");
  mpv_node_list list{3, args, nullptr};
  mpv_node command;
  command.format = MPV_FORMAT_NODE_ARRAY;
  command.u.list = &list;
  if (mpv_command_node(handle_, &command, nullptr) < 0) seeking_ = false;
}

void MpvPlayerControl::SetFileName(const std::string& path) {
  // A busy file is unloaded first, and its pending start position is dropped with it. An empty
  // path closes the control.
  if (Busy(state_)) Stop();
  file_name_ = path;
  start_position_.reset();
  SetState(path.empty() ? kControlClosed : kControlStopped);
}

void MpvPlayerControl::SetVolume(int hundredths_db) {
  // Held to -10000..0, e.g. -12000 becomes -10000, silence. When there is no player yet, the value
  // waits for EnsureHandle.
  volume_ = std::clamp(hundredths_db, -10000, 0);
  if (handle_ == nullptr) return;
  double volume = MpvVolume(volume_);
  mpv_set_property(handle_, "volume", MPV_FORMAT_DOUBLE, &volume);
}

bool MpvPlayerControl::Play() {
  // Paused resumes at once. Stopped loads the file and reports opening, and playing follows mpv's
  // restart event. Opening and playing are already under way and return true.
  switch (state_) {
    case kControlClosed:
      return false;
    case kControlPaused:
      held_position_.reset();
      SetPause(false);
      SetState(kControlPlaying);
      return true;
    case kControlStopped:
      if (!EnsureHandle() || !Load()) return false;
      SetState(kControlOpening);
      return true;
    default:
      return true;
  }
}

bool MpvPlayerControl::Load() {
  // The file starts paused; ReleaseStart lets it play.
  SetPause(true);
  // An absolute path can never be read as a protocol or an option.
  std::error_code error;
  std::string path = std::filesystem::absolute(file_name_, error).string();
  // When the path cannot be made absolute, the name is passed as given.
  if (error) path = file_name_;
  const char* command[] = {"loadfile", path.c_str(), "replace", nullptr};
  mpv_node result;
  // loadfile with replace answers with a map that holds the new playlist entry id. Without one,
  // entry_ stays -1 and the load fails. The id tells this file's events apart from those of the
  // file it replaced.
  if (mpv_command_ret(handle_, command, &result) < 0) return false;
  entry_ = -1;
  if (result.format == MPV_FORMAT_NODE_MAP) {
    for (int i = 0; i < result.u.list->num; ++i) {
      if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
          result.u.list->values[i].format == MPV_FORMAT_INT64) {
        entry_ = result.u.list->values[i].u.int64;
      }
    }
  }
  mpv_free_node_contents(&result);
  // The flags of the previous file are reset for the new entry.
  entry_loaded_ = false;
  waiting_at_start_ = false;
  seeking_ = false;
  held_position_.reset();
  return entry_ >= 0;
}

void MpvPlayerControl::Unload() {
  // mpv is told to stop only when an entry of this control is loaded; the per-file flags are reset
  // either way.
  if (handle_ != nullptr && entry_ >= 0) {
    const char* command[] = {"stop", nullptr};
    mpv_command(handle_, command);
  }
  entry_ = -1;
  entry_loaded_ = false;
  waiting_at_start_ = false;
  seeking_ = false;
  held_position_.reset();
}

void MpvPlayerControl::Pause() {
  if (state_ != kControlPlaying) return;
  // Taken before pausing, so the position stays put while paused instead of following mpv's clock.
  held_position_ = CurrentPosition();
  SetPause(true);
  SetState(kControlPaused);
}

void MpvPlayerControl::Stop() {
  // Reset even when nothing is busy, so a start position set while stopped is dropped.
  start_position_.reset();
  if (!Busy(state_)) return;
  Unload();
  last_position_ = 0;
  SetState(kControlStopped);
}

void MpvPlayerControl::HandleMpvEvent(const mpv_event& event) {
  switch (event.event_id) {
    case MPV_EVENT_START_FILE:
      // Remembered so that file-loaded and restart events can be matched with entry_; those of a
      // replaced file are ignored.
      started_entry_ = static_cast<mpv_event_start_file*>(event.data)->playlist_entry_id;
      break;
    case MPV_EVENT_FILE_LOADED:
      if (started_entry_ == entry_ && entry_ >= 0) entry_loaded_ = true;
      break;
    case MPV_EVENT_PLAYBACK_RESTART:
      if (started_entry_ != entry_ || !entry_loaded_) break;
      // On the first restart of an opening file, playing is reported while the file is still
      // paused at its start. waiting_at_start_ makes DeliverEvents call ReleaseStart once the
      // queue is empty. A later restart ends a seek.
      if (state_ == kControlOpening) {
        waiting_at_start_ = true;
        SetState(kControlPlaying);
      } else if (seeking_) {
        seeking_ = false;
        // Paused, mpv counts the sound it buffered after the seek as not yet
        // played; the position is where playing will go on.
        if (state_ == kControlPaused) held_position_ = seek_to_;
        Queue(Event::Position(seek_from_, seek_to_));
      }
      break;
    case MPV_EVENT_END_FILE:
      HandleEndFile(event);
      break;
    default:
      break;
  }
}

void MpvPlayerControl::HandleEndFile(const mpv_event& event) {
  const auto& end = *static_cast<mpv_event_end_file*>(event.data);
  // The end of a replaced file, or of no file of this control, is ignored.
  if (end.playlist_entry_id != entry_ || entry_ < 0) return;
  // At the end of the file the control stops and its position goes back to 0.
  if (end.reason == MPV_END_FILE_REASON_EOF) {
    entry_ = -1;
    entry_loaded_ = false;
    waiting_at_start_ = false;
    seeking_ = false;
    start_position_.reset();
    last_position_ = 0;
    SetState(kControlStopped);
    return;
  }
  if (end.reason == MPV_END_FILE_REASON_REDIRECT) {
    // The file named other files to play: it is not one to play itself.
    Unload();
    // state_ is set without SetState, so only the error event is queued.
    state_ = kControlStopped;
    Queue(Event::Error("the file refers to other files"));
    return;
  }
  if (end.reason != MPV_END_FILE_REASON_ERROR) return;
  // Done once per control, and not when the null output was asked for. Playback resumes from the
  // last position read unless the file was still opening. When it was playing, the handler is not
  // told of opening, and Dispatch skips the later playing event as the one last delivered. If this
  // load fails, the error below is reported.
  if (end.error == MPV_ERROR_AO_INIT_FAILED && options_.audio_output != kNullOutput && !fell_back_to_null_) {
    // No sound device: the same file again, silently.
    fell_back_to_null_ = true;
    mpv_set_property_string(handle_, "ao", kNullOutput);
    if (state_ != kControlOpening) start_position_ = last_position_;
    state_ = kControlOpening;
    if (Load()) return;
  }
  // Any other error stops the control and reports mpv's text for that error.
  entry_ = -1;
  entry_loaded_ = false;
  waiting_at_start_ = false;
  seeking_ = false;
  start_position_.reset();
  state_ = kControlStopped;
  Queue(Event::Error(mpv_error_string(end.error)));
}

void MpvPlayerControl::ReleaseStart() {
  waiting_at_start_ = false;
  // Does nothing more if the handler stopped or closed the file. A start position is reached by a
  // seek that is reported as a move from 0. Sound starts only if the state is still playing, so a
  // pause made while handling the playing event holds.
  if (state_ != kControlPlaying && state_ != kControlPaused) return;
  if (start_position_) {
    seek_from_ = 0;
    Seek(*start_position_);
    start_position_.reset();
  }
  if (state_ == kControlPlaying) SetPause(false);
}

void MpvPlayerControl::Dispatch(const Event& event) {
  if (handler_ == nullptr) return;
  switch (event.kind) {
    case Event::Kind::kState: {
      // A state already left again, or the one last delivered, is skipped.
      if (event.state != state_ || event.state == delivered_state_) return;
      // Example: if opening and playing were both queued before delivery, opening is skipped
      // because state_ is already playing, and the handler sees stopped to playing.
      int old = delivered_state_;
      delivered_state_ = event.state;
      handler_->OnPlayStateChange(old, event.state);
      break;
    }
    case Event::Kind::kPosition:
      handler_->OnPositionChange(event.old_position, event.new_position);
      break;
    case Event::Kind::kError:
      handler_->OnPlayError(event.detail);
      break;
  }
}

void MpvPlayerControl::DeliverEvents() {
  // A call made while events are being dispatched returns at once.
  if (delivering_) return;
  delivering_ = true;
  // A wake that comes while this runs (also one swallowed by a call from
  // inside a handler's modal dialog) makes it look once more.
  do {
    wake_pending_ = false;
    for (;;) {
      // mpv's events are read before each queued event is dispatched, so state_ is current when
      // Dispatch compares against it.
      while (handle_ != nullptr) {
        mpv_event* event = mpv_wait_event(handle_, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        HandleMpvEvent(*event);
      }
      if (events_.empty()) {
        // With the queue empty, a file held at its start is released, and the loop looks again for
        // what that queued.
        if (!waiting_at_start_) break;
        ReleaseStart();
        continue;
      }
      Event event = std::move(events_.front());
      events_.pop_front();
      Dispatch(event);
    }
  } while (wake_pending_);
  delivering_ = false;
}

}  // namespace zef
