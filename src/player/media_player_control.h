// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace zef {

// Play states of a media player control.
enum ControlState : int {
  kControlClosed = -1,  // no file name set
  kControlStopped = 0,  // a file name is set, nothing plays
  kControlPaused = 1,
  kControlPlaying = 2,
  kControlOpening = 3,  // Play was called; the file is being opened
};

// The two events of a media player control, and the failure of a Play that
// only shows once the file is opened.
class MediaPlayerEvents {
 public:
  virtual ~MediaPlayerEvents() = default;
  // The play state went from `old_state` to `new_state`. States that the
  // control passed through before the event was delivered are skipped, so
  // `old_state` is always the `new_state` of the previous event.
  virtual void OnPlayStateChange(int old_state, int new_state) = 0;
  // A position set by SetCurrentPosition took effect (seconds).
  virtual void OnPositionChange(double old_position, double new_position) = 0;
  // The file held could not be played (it cannot be opened or decoded, or
  // no audio output works). The control is back in the stopped state,
  // without a play state change; `detail` describes the failure for logs.
  virtual void OnPlayError(const std::string& detail) = 0;
};

// A media player that plays one file at a time without showing anything:
// the operations the media panel, the sync editor and the preview use.
// Positions are seconds. Everything is called on one thread (the user
// interface thread); events are delivered only from DeliverEvents, never
// from inside an operation, so a handler may call any operation.
class MediaPlayerControl {
 public:
  virtual ~MediaPlayerControl() = default;

  // The position of the file held; 0 when none is held. Before Play it is
  // the position the next Play starts from.
  virtual double CurrentPosition() const = 0;
  // Moves playback; while stopped, sets where the next Play starts. An
  // OnPositionChange follows once the move took effect.
  virtual void SetCurrentPosition(double seconds) = 0;
  // The length of the file playing; 0 until it is known.
  virtual double Duration() const = 0;

  // The file held (UTF-8 path, as the file system names it).
  virtual std::string FileName() const = 0;
  // Holds `path` (stopping whatever plays); the empty string closes the file.
  virtual void SetFileName(const std::string& path) = 0;

  virtual int PlayState() const = 0;

  // Hundredths of a decibel, -10000 (silence) to 0 (full).
  virtual void SetVolume(int hundredths_db) = 0;

  // Plays the file held from where it stands, or resumes a pause. False
  // when nothing could be started at all (no file held, no player).
  virtual bool Play() = 0;
  virtual void Pause() = 0;
  // Stops; the file stays held and the next Play starts from 0.
  virtual void Stop() = 0;

  // False when no sound device could be opened and playback is silent.
  virtual bool IsSoundCardEnabled() const = 0;

  // Where the events go. `wake` is called from any thread whenever events
  // wait; its owner must then call DeliverEvents on the user interface
  // thread. A null handler stops the deliveries.
  virtual void SetEventHandler(MediaPlayerEvents* handler, std::function<void()> wake) = 0;
  // Delivers the events that wait, in order. Does nothing when called from
  // inside a handler (the outer call goes on delivering).
  virtual void DeliverEvents() = 0;
};

}  // namespace zef
