// SPDX-License-Identifier: GPL-3.0-or-later
// zef info: the file information record of music files.
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli_context.h"
#include "lyrics/model_catalogue.h"
#include "media/id3_tags.h"
#include "media/music_format.h"
#include "media/ogg_info.h"
#include "zef/block_decoder.h"
#include "zef/file_info_reader.h"

namespace zef::cli {

namespace {

// play_time_cs is in hundredths of a second. The two sentinel values are checked before any
// arithmetic. Example: 12345 gives 123 s, shown "02:03", or "VBR, 02:03" for a variable bit rate.
// Minutes are not capped, so 6000 s shows "100:00".
std::string TimeText(const FileInfo& info) {
  if (info.play_time_cs == FileInfo::kPlayTimeProtected) return "DRM";
  if (info.play_time_cs == FileInfo::kPlayTimeBroken) return "BROKEN";
  int seconds = info.play_time_cs / 100;
  char text[32];
  std::snprintf(text, sizeof text, "%s%.2d:%.2d", info.bit_rate == FileInfo::kBitRateVbr ? "VBR, " : "",
                seconds / 60, seconds % 60);
  return text;
}

// Clear is called first so that no field is left from a read that fills only part of the record.
// Ogg files go to ReadOggInfo; MP3 and WMA-container files go to ReadTags, told which of the two
// it has. Anything else fails. A failure is reported on stderr and the loop goes on with the next
// path; the exit status is failure if any path failed.
int RunInfo(const std::vector<std::string>& paths, bool json, MessageSink& sink) {
  nlohmann::json out = nlohmann::json::array();
  int failed = 0;
  for (const std::string& path : paths) {
    FileInfo info;
    info.Clear();
    const MusicFormat format = MusicFormatOf(path);
    const bool mp3 = format == MusicFormat::kMp3, ogg = format == MusicFormat::kOgg;
    const bool music = mp3 || ogg || IsWmaContainer(format);
    const bool ok = ogg ? ReadOggInfo(path, info) : music && ReadTags(path, info, mp3, sink);
    // An MP3 whose tags were read still counts as failed when the reader set the state that says
    // the file could not be opened.
    if (!ok || (mp3 && info.marking_state == kStateCannotOpen)) {
      ++failed;
      std::fprintf(stderr, "%s: %s\n", path.c_str(),
                   music ? "cannot be read" : "not a music file of a kind this program reads");
      continue;
    }
    // The model name is turned into a label only for a marked file; every other state shows the
    // unmarked label.
    const std::string label = info.marking_state == kStateMarked ? ModelLabel(info.model_name)
                                                                  : std::string(kUnmarkedLabel);
    // JSON records are collected and printed once, after the loop, as one array. Failed files get
    // no entry, and when every file fails the array is printed empty.
    if (json) {
      out.push_back({{"path", path},
                     {"title", Utf8(info.title)},
                     {"artist", Utf8(info.artist)},
                     {"album", Utf8(info.album)},
                     {"year", Utf8(info.year)},
                     {"comment", Utf8(info.comment)},
                     {"genre", info.genre},
                     {"play_time_cs", info.play_time_cs},
                     {"bit_rate", info.bit_rate},
                     {"seekable", info.seekable},
                     {"marking_state", info.marking_state},
                     {"model_name", Utf8(info.model_name)},
                     {"block_byte1", info.block_byte1},
                     {"block_byte2", info.block_byte2}});
    } else {
      // bit_rate is shown in kbit/s (bits per second divided by 1000); zero or negative values,
      // such as sentinels, print as 0.
      std::printf("%s\n  %s - %s  [%s]  %s  %d kbit/s  marking: %s (state %d)\n", path.c_str(),
                  Utf8(info.artist).c_str(), Utf8(info.title).c_str(), Utf8(info.album).c_str(),
                  TimeText(info).c_str(), info.bit_rate > 0 ? info.bit_rate / 1000 : 0, Utf8(label).c_str(),
                  info.marking_state);
    }
  }
  if (json) std::cout << out.dump(2) << '\n';
  return failed == 0 ? kExitOk : kExitFailure;
}

}  // namespace

std::vector<Command> AddInfoCommands(CLI::App& app, Context& context) {
  struct Args {
    std::vector<std::string> files;
    bool json = false;
  };
  auto args = std::make_shared<Args>();
  CLI::App* info = app.add_subcommand("info", "the file information record of music files");
  info->add_flag("--json", args->json, "print JSON");
  info->add_option("FILE", args->files, "music files")->required();
  Context* ctx = &context;
  // The lambda holds the shared Args, so the parsed values outlive this function. It keeps only a
  // pointer to the Context, so the Context must still exist when the command runs.
  return {{info, [args, ctx] { return RunInfo(args->files, args->json, *ctx->messages); }}};
}

}  // namespace zef::cli
