// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

struct mpv_handle;

namespace zef {

// The audio output for playback: the environment variable
// ZEF_AUDIO_OUTPUT when set (an mpv audio output name; "null" plays
// silently, for machines and test runs without sound), otherwise empty:
// the system's own output.
std::string AudioOutputSetting();

// libmpv refuses to start unless numbers are formatted the C way, and a Qt
// program takes the user's locale: sets LC_NUMERIC back to "C". Call it on
// the user interface thread before CreateAudioPlayer.
void UseCNumbers();

// An initialised libmpv player for sound only: no video output, no cover
// art window, none of the user's mpv configuration or scripts, no terminal
// output, no references followed out of the file (playlists, stream
// indexes), and `audio_output` as its audio output when not empty. nullptr
// when libmpv cannot be initialised.
mpv_handle* CreateAudioPlayer(const std::string& audio_output, const char* client_name);

}  // namespace zef
