// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mpv/mpv_chime.h"

#include <mpv/client.h>

#include <filesystem>

#include "player/mpv/mpv_audio_player.h"

namespace zef {

MpvChime::MpvChime(std::string wav_path, std::string audio_output)
    : path_(std::move(wav_path)), audio_output_(std::move(audio_output)) {
  UseCNumbers();
  starting_ = std::thread([this] { handle_ = CreateAudioPlayer(audio_output_, "zef-manager chime"); });
}

MpvChime::~MpvChime() {
  if (starting_.joinable()) starting_.join();
  if (handle_ != nullptr) mpv_terminate_destroy(handle_);
}

void MpvChime::Play() {
  if (disabled_) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) return;
  if (starting_.joinable()) starting_.join();
  if (handle_ == nullptr) {
    disabled_ = true;
    return;
  }
  // Nobody waits for this player's events; they are read here so that they
  // do not pile up, and tell whether a sound device works at all.
  for (;;) {
    mpv_event* event = mpv_wait_event(handle_, 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    if (event->event_id == MPV_EVENT_END_FILE) {
      const auto* end = static_cast<mpv_event_end_file*>(event->data);
      if (end->reason == MPV_END_FILE_REASON_ERROR && end->error == MPV_ERROR_AO_INIT_FAILED) {
        disabled_ = true;
        return;
      }
    }
  }
  const char* command[] = {"loadfile", path_.c_str(), "replace", nullptr};
  if (mpv_command_async(handle_, 0, command) >= 0) ++started_;
}

}  // namespace zef
