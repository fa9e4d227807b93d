// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "player/media_player_control.h"

struct mpv_event;
struct mpv_handle;

namespace zef {

// The media player control over libmpv: sound only, through the system's
// audio output. When no sound device can be opened it plays on through
// mpv's null output, silently, and reports that no sound card is enabled
// (unless the null output was asked for: then it counts as the device).
//
// libmpv opens files on its own thread. Play returns at once in the opening
// state; the file starts paused at its start, the playing event is
// delivered while the position is still 0, and the sound starts once that
// event has been handled. mpv wakes the owner through the wake function;
// the owner calls DeliverEvents on its user interface thread.
//
// libmpv starts on a thread of its own at construction, so that neither
// the window that creates the control nor the first Play waits for it.
class MpvPlayerControl : public MediaPlayerControl {
 public:
  struct Options {
    std::string audio_output;  // empty: the system's
  };
  // The options of AudioOutputSetting().
  static Options DefaultOptions();

  explicit MpvPlayerControl(Options options = DefaultOptions());
  ~MpvPlayerControl() override;
  MpvPlayerControl(const MpvPlayerControl&) = delete;
  MpvPlayerControl& operator=(const MpvPlayerControl&) = delete;

  double CurrentPosition() const override;
  void SetCurrentPosition(double seconds) override;
  double Duration() const override;
  std::string FileName() const override { return file_name_; }
  void SetFileName(const std::string& path) override;
  int PlayState() const override { return state_; }
  void SetVolume(int hundredths_db) override;
  bool Play() override;
  void Pause() override;
  void Stop() override;
  bool IsSoundCardEnabled() const override { return !fell_back_to_null_; }
  void SetEventHandler(MediaPlayerEvents* handler, std::function<void()> wake) override;
  void DeliverEvents() override;

  // mpv's own audio clock ("audio-pts"), or nullopt when it has none: for
  // measuring how far the position shown lags behind it.
  std::optional<double> AudioClock() const;

 private:
  struct Event {
    enum class Kind { kState, kPosition, kError } kind;
    int state = 0;
    double old_position = 0;
    double new_position = 0;
    std::string detail;

    static Event State(int state) { return {Kind::kState, state, 0, 0, {}}; }
    static Event Position(double from, double to) { return {Kind::kPosition, 0, from, to, {}}; }
    static Event Error(std::string detail) { return {Kind::kError, 0, 0, 0, std::move(detail)}; }
  };

  bool EnsureHandle();
  bool Load();
  void Unload();
  void SetState(int state);
  void SetPause(bool pause);
  void Seek(double seconds);
  void HandleMpvEvent(const mpv_event& event);
  void HandleEndFile(const mpv_event& event);
  // Lets a file that waits paused at its start play, once its playing event
  // was delivered.
  void ReleaseStart();
  void Dispatch(const Event& event);
  void Queue(Event event);
  void RequestWake();
  static void OnMpvWakeup(void* self);

  Options options_;
  std::thread starting_;  // creates starting_handle_
  mpv_handle* starting_handle_ = nullptr;
  mpv_handle* handle_ = nullptr;
  bool handle_failed_ = false;
  bool fell_back_to_null_ = false;

  std::string file_name_;
  int state_ = kControlClosed;
  int delivered_state_ = kControlClosed;
  int64_t entry_ = -1;          // mpv's playlist entry of the file loaded
  int64_t started_entry_ = -1;  // the entry of mpv's last start-file event
  bool entry_loaded_ = false;
  bool waiting_at_start_ = false;
  std::optional<double> start_position_;
  bool seeking_ = false;
  double seek_from_ = 0;
  double seek_to_ = 0;
  std::optional<double> held_position_;  // while paused
  mutable double last_position_ = 0;
  int volume_ = 0;

  std::deque<Event> events_;
  bool delivering_ = false;
  MediaPlayerEvents* handler_ = nullptr;
  std::mutex wake_mutex_;
  std::function<void()> wake_;
  std::atomic<bool> wake_pending_{false};
};

}  // namespace zef
