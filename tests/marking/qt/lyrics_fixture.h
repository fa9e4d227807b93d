// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/code_page.h"
#include "platform/message_sink.h"
#include "service/embedded_service.h"
#include "service/http_session.h"
#include "zef/block_decoder.h"
#include "zef/file_block.h"

namespace zef::test {

// What the dialog tests work on: a catalogue, the built-in lyrics service
// over a library of its own in a temporary folder (with the songs the tests
// add), a client session pointed at it, and copies of the fixtures.
class LyricsFixture {
 public:
  static constexpr const char* kLyrics =
      "[00:01:00]Hello & welcome\r\n[00:02:50]second line\r\n[00:04:00]third";

  LyricsFixture() {
    const std::string ini = Path("PlayerInfos.ini");
    std::FILE* f = std::fopen(ini.c_str(), "wb");
    std::fputs("[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\nVBRSupport=1\n", f);
    std::fclose(f);
    ok = LoadCatalogue(ini) == 1;
    std::string error;
    ok = ok && service.Start(Path("lyrics.sqlite"), &error);
    if (!ok) qWarning("the built-in service did not start: %s", error.c_str());
    session.SetServers({service.HostPort(), "", ""});
    session.SetTimeouts(std::chrono::seconds(2), std::chrono::seconds(10));
    Add("Some Singer", "Some Song", 2, kLyrics);
    Add("Other Singer", "Other Song", 2, "[00:00:50]another song\r\n[00:01:50]its end");
  }
  ~LyricsFixture() {
    session.Close();
    service.Stop();
    FreeCatalogue();
  }

  std::string Path(const std::string& name) const {
    return dir.filePath(QString::fromStdString(name)).toStdString();
  }

  void Add(const std::string& artist, const std::string& title, int play_time_s, const std::string& lyrics) {
    LibrarySong song;
    song.artist = artist;
    song.title = title;
    song.play_time_s = play_time_s;
    song.lyrics = lyrics;
    ok = ok && service.Library()->PutSong(song) != LyricsLibrary::PutResult::Failed;
  }

  // A copy of tests/data/`fixture` named `name` (which may name a subfolder).
  std::string Copy(const std::string& fixture, const std::string& name) const {
    const std::string to = Path(name);
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy_file(std::string(ZEF_TEST_DATA) + "/" + fixture, to,
                               std::filesystem::copy_options::overwrite_existing);
    return to;
  }

  // The times and texts of the lyrics block in `path`; empty without one.
  static std::vector<std::pair<int32_t, std::string>> Records(const std::string& path) {
    std::vector<std::pair<int32_t, std::string>> out;
    FileBlock found = ReadFileBlock(path);
    if (found.state != 0) return out;
    auto block = DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage());
    if (block) {
      for (const DecodedRecord& r : block->records) out.emplace_back(r.time_cs, r.text);
    }
    return out;
  }

  // Marks `path` with kLyrics without the service; true on success.
  static bool MarkWithTestLyrics(const std::string& path) {
    RecordingMessageSink sink;
    return EmbedLyricsText(path, kLyrics, {}, "", sink) == 0;
  }

  static std::vector<std::pair<int32_t, std::string>> ServiceRecords() {
    return {{100, "Hello & welcome"}, {250, "second line"}, {400, "third"}};
  }

  QTemporaryDir dir;
  EmbeddedService service;
  HttpSession session;
  bool ok = false;
};

}  // namespace zef::test
