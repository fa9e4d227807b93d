// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "player/media_player_control.h"

namespace zef::test {

// A player that plays nothing: operations change its state at once and are
// logged; a test raises the events itself, as the real control would
// deliver them.
class FakePlayerControl : public MediaPlayerControl {
 public:
  double position = 0;
  double duration = 0;
  std::string file;
  int state = kControlClosed;
  int volume = 0;
  bool sound_card = true;
  bool play_fails = false;
  std::vector<std::string> calls;
  MediaPlayerEvents* handler = nullptr;

  double CurrentPosition() const override { return position; }
  void SetCurrentPosition(double seconds) override {
    calls.push_back("position " + std::to_string(seconds));
    if (state != kControlClosed) position = seconds;
  }
  double Duration() const override { return duration; }
  std::string FileName() const override { return file; }
  void SetFileName(const std::string& path) override {
    calls.push_back("file " + path);
    file = path;
    state = path.empty() ? kControlClosed : kControlStopped;
    position = 0;
  }
  int PlayState() const override { return state; }
  void SetVolume(int hundredths_db) override { volume = hundredths_db; }
  bool Play() override {
    calls.push_back("play");
    if (state == kControlClosed || play_fails) return false;
    state = state == kControlPaused ? kControlPlaying : kControlOpening;
    return true;
  }
  void Pause() override {
    calls.push_back("pause");
    if (state == kControlPlaying) state = kControlPaused;
  }
  void Stop() override {
    calls.push_back("stop");
    if (state != kControlClosed) state = kControlStopped;
    position = 0;
  }
  bool IsSoundCardEnabled() const override { return sound_card; }
  void SetEventHandler(MediaPlayerEvents* h, std::function<void()>) override { handler = h; }
  void DeliverEvents() override {}

  // The file opened and plays from its start.
  void StartPlaying() {
    state = kControlPlaying;
    position = 0;
    handler->OnPlayStateChange(kControlOpening, kControlPlaying);
  }
  // The file played to its end.
  void ReachEnd() {
    state = kControlStopped;
    handler->OnPlayStateChange(kControlPlaying, kControlStopped);
  }
  // The file held could not be opened.
  void FailToOpen() {
    state = kControlStopped;
    handler->OnPlayError("unrecognized file format");
  }
  bool Called(const std::string& call) const {
    for (const std::string& c : calls) {
      if (c == call) return true;
    }
    return false;
  }
};

}  // namespace zef::test
