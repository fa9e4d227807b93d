// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mpv/mpv_audio_player.h"

#include <mpv/client.h>

#include <clocale>
#include <cstdlib>

namespace zef {

std::string AudioOutputSetting() {
  const char* value = std::getenv("ZEF_AUDIO_OUTPUT");
  return value != nullptr ? value : "";
}

void UseCNumbers() { std::setlocale(LC_NUMERIC, "C"); }

mpv_handle* CreateAudioPlayer(const std::string& audio_output, const char* client_name) {
  mpv_handle* handle = mpv_create();
  if (handle == nullptr) return nullptr;
  const char* options[][2] = {
      {"config", "no"},        {"load-scripts", "no"}, {"ytdl", "no"},
      {"terminal", "no"},      {"vid", "no"},          {"vo", "null"},
      {"audio-display", "no"}, {"idle", "yes"},        {"keep-open", "no"},
      {"hr-seek", "yes"},      {"input-default-bindings", "no"},
      {"audio-client-name", client_name},
      // A music file is played, never followed: a playlist or a stream
      // index dressed as one opens nothing else, local or remote.
      {"access-references", "no"},   {"demuxer-lavf-o", "protocol_whitelist=file"},
  };
  for (const auto& option : options) mpv_set_option_string(handle, option[0], option[1]);
  if (!audio_output.empty()) mpv_set_option_string(handle, "ao", audio_output.c_str());
  if (mpv_initialize(handle) < 0) {
    mpv_terminate_destroy(handle);
    return nullptr;
  }
  return handle;
}

}  // namespace zef
