// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/marking_engine.h"

#include <atomic>
#include <cstring>

#include "lyrics/model_catalogue.h"
#include "lyrics/synced_lyrics_parser.h"
#include "marking/marking_checks.h"
#include "marking/marking_results.h"
#include "marking/text_marking.h"
#include "media/file_classification.h"
#include "media/file_play_time.h"
#include "media/music_format.h"
#include "media/wma_attributes.h"
#include "platform/music_file_lock.h"
#include "service/lyrics_payload.h"
#include "zef/file_info_reader.h"

namespace zef {

namespace {

// The policy is kept as an int in an atomic, so readers on a worker thread see a whole value while
// SetMarkingOptions stores one.
std::atomic<int> g_policy{static_cast<int>(Id3v1Policy::kKeep)};

// The buffer is zero-filled and at most size - 1 bytes are copied, so the text is always
// NUL-ended. Example: with a size of 31, a 40-byte text keeps its first 30 bytes.
void CopyText(char* to, size_t size, std::string_view from) {
  std::memset(to, 0, size);
  std::memcpy(to, from.data(), std::min(from.size(), size - 1));
}

}  // namespace

class MarkingEngine::ServiceMarking : public MarkingSteps {
 public:
  // Holds references to the caller's output string and folder, which live only as long as the
  // MarkFromService call that builds this object.
  ServiceMarking(MarkingEngine& engine, const FileInfo& record, std::string& lyrics_out,
                 const std::string& target_folder, bool use_candidates)
      : engine_(engine),
        record_(record),
        lyrics_out_(lyrics_out),
        target_folder_(target_folder),
        use_candidates_(use_candidates) {}

  // Answers "1" and "4".
  int FetchAndWrite(const std::string& path, std::string_view payload, FoundBy found_by,
                    const QueryValues& values) override {
    // The play time and bit rate come from the record read at the start of MarkFromService, not
    // from a second read of the file.
    const int code =
        engine_.FetchAndWrite(path, payload, SongFacts::Of(record_), lyrics_out_, target_folder_);
    // The tags are filled only when values taken from the file name found the lyrics, and the
    // policy allows writing. They are written to the marked copy at the target path.
    if (found_by == FoundBy::FileNameValues && MarkingPolicy() != Id3v1Policy::kKeep) {
      engine_.FillTags(MarkingTarget(path, target_folder_), values.f_name, values.f_title, record_);
    }
    return code;
  }

  // Answers "2" and "3": the best candidate.
  int MarkWithChosen(const std::string& artist, const std::string& title, const std::string& path) override {
    // With candidates turned off, a candidate answer ends as kNoResult instead of marking.
    if (!use_candidates_) return kNoResult;
    return engine_.MarkWithChosen(artist, title, lyrics_out_, path, target_folder_);
  }

 private:
  MarkingEngine& engine_;
  // This is a copy of the record, not a reference, because FillTags changes the record it is
  // given.
  FileInfo record_;
  std::string& lyrics_out_;
  const std::string& target_folder_;
  const bool use_candidates_;
};

Id3v1Policy MarkingPolicy() { return static_cast<Id3v1Policy>(g_policy.load()); }

int SetMarkingOptions(int id3_policy) {
  // Id3v1PolicyFromSetting maps the raw setting. The function always returns 0.
  g_policy = static_cast<int>(Id3v1PolicyFromSetting(id3_policy));
  return 0;
}

int MarkingEngine::MarkFromService(const std::string& path, std::string& lyrics_out, bool use_candidates,
                                   const std::string& target_folder) {
  // The output is cleared first, so a call that fails early leaves no lyrics from an earlier call.
  lyrics_out.clear();
  const Markable markable = CheckMarkable(path);
  if (markable == kNotMusicName) return kUnplayableFile;
  if (markable == kCannotOpenToRead) return kFileMissing;
  FileInfo record;
  // The record read here is the one ServiceMarking carries into the callbacks below.
  if (int code = ReadFileForMarking(path, record, sink_); code != kMarked) return code;
  if (record.bit_rate == FileInfo::kBitRateVbr && !CurrentSupportsVbr()) return kVbrNotSupported;

  ServiceMarking call(*this, record, lyrics_out, target_folder, use_candidates);
  FileTags tags{record.artist, record.title, record.play_time_cs};
  std::string answer;
  // The client runs the query and calls back into `call`. Its code is returned as it stands, and
  // `answer` is not read afterwards.
  return client_.QueryLyricsForFile(path, tags, call, answer);
}

int MarkingEngine::MarkWithChosen(const std::string& artist, const std::string& title,
                                  std::string& lyrics_out, const std::string& path,
                                  const std::string& target_folder) {
  if (artist.empty() || title.empty() || path.empty()) return kParameterError;
  FileInfo info;
  if (int code = ReadFileForMarking(path, info, sink_); code != kMarked) return code;
  // The bit rate is read from the file again here rather than from `info`.
  int bit_rate = FileBitRate(path, sink_);
  if (bit_rate == FileInfo::kBitRateVbr) {
    if (!CurrentSupportsVbr()) return kVbrNotSupported;
    // A VBR file is given 101000 b/s, which becomes 101 after the division below. For example,
    // 128000 b/s becomes 128.
    bit_rate = 101000;
  }
  const SongFacts song{FilePlayTime(path, sink_), bit_rate / 1000};

  std::string answer;
  int code = client_.FetchLyricsFor(artist, title, answer);
  if (code != kMarked) return code;
  // Only an answer that starts with "1" carries lyrics. The first three characters are its head
  // and are skipped; an answer shorter than three characters leaves an empty payload.
  if (answer.empty() || answer[0] != '1') return kChosenNotFound;
  code = FetchAndWrite(path, std::string_view(answer).substr(std::min<size_t>(3, answer.size())), song,
                       lyrics_out, target_folder);
  if (code != kMarked) return code;
  // The write may have gone into target_folder, so the file that was marked is checked again at
  // that path before its tags are filled.
  const std::string marked = MarkingTarget(path, target_folder);
  const Markable markable = CheckMarkable(marked);
  if (markable == kNotMusicName) return kUnplayableFile;
  if (markable == kCannotOpenToRead) return kFileMissing;
  // The tag fill-in gets the record read from the source file. The policy's kWriteIfMissing test
  // on MP3 looks at those tags.
  if (MarkingPolicy() != Id3v1Policy::kKeep) FillTags(marked, artist, title, info);
  return kMarked;
}

int MarkingEngine::FetchAndWrite(const std::string& path, std::string_view payload, const SongFacts& song,
                                 std::string& lyrics_out, const std::string& target_folder) {
  std::string text;
  // Any code from UnwrapLyrics other than kUnwrapOk is returned unchanged.
  if (int code = UnwrapLyrics(payload, text, kLyricsAnswerCapacity); code != kUnwrapOk) return code;
  return EmbedLyricsText(path, text, song, target_folder, sink_, &lyrics_out);
}

int MarkingEngine::FetchForDisplay(const std::string& artist, const std::string& title,
                                   std::string& lyrics_out, std::string* synced_text) {
  lyrics_out.clear();
  if (synced_text != nullptr) synced_text->clear();
  if (artist.empty() || title.empty()) return kParameterError;
  std::string answer;
  int code = client_.FetchLyricsFor(artist, title, answer);
  // kChosenNotFound from the fetch does not end the call here; the head test below decides.
  if (code != kMarked && code != kChosenNotFound) return code;
  if (answer.empty() || answer[0] != '1') return kChosenNotFound;
  std::string text;
  if ((code = UnwrapLyrics(std::string_view(answer).substr(std::min<size_t>(3, answer.size())), text,
                           kLyricsAnswerCapacity)) != kUnwrapOk) {
    return code;
  }
  // For display there is no song: the times of the last line's pieces do
  // not show.
  ParsedLyrics parsed = SyncedLyricsParser(CurrentModelParams(), AnsiCodePage(), 0).Parse(text, false);
  // The raw synced text is handed out even when the parse finds no lines.
  if (synced_text != nullptr) *synced_text = text;
  if (parsed.records.empty()) return kLyricsWithoutLines;
  lyrics_out = parsed.display_text;
  return kMarked;
}

void MarkingEngine::FillTags(const std::string& path, const std::string& artist, const std::string& title,
                             FileInfo& info) {
  const Id3v1Policy policy = MarkingPolicy();
  const MusicFormat format = MusicFormatOf(path);
  // Ogg files never get their tags filled.
  if (format == MusicFormat::kOgg) return;
  // The fill-in never changes the result: a file another writer holds is
  // left as it is.
  const MusicFileLock lock(path);
  // The lock is held until the function returns, so it covers every write below.
  if (!lock.locked()) return;
  if (format == MusicFormat::kMp3) {
    // With kWriteIfMissing, the file is left alone when either the artist or the title already has
    // text.
    if (policy == Id3v1Policy::kWriteIfMissing && (info.artist[0] != '\0' || info.title[0] != '\0')) return;
    // At most the 30 bytes of an ID3v1 field, never half a character.
    CopyText(info.artist, sizeof info.artist,
             std::string_view(artist).substr(0, AnsiCodePage().CharBoundary(artist, 30)));
    CopyText(info.title, sizeof info.title,
             std::string_view(title).substr(0, AnsiCodePage().CharBoundary(title, 30)));
    WriteId3v1(path, info);
    return;
  }
  // For other formats the tags are read fresh from the file; the `info` passed in is not used.
  FileInfo tags;
  tags.Clear();
  ReadTags(path, tags, false, sink_);
  if (policy == Id3v1Policy::kWriteIfMissing && (tags.artist[0] != '\0' || tags.title[0] != '\0')) return;
  // No 30-byte cut is made here; CopyText limits each text to its buffer size.
  CopyText(tags.title, sizeof tags.title, title);
  CopyText(tags.artist, sizeof tags.artist, artist);
  // Attribute 1 is written only when writing attribute 0 succeeded.
  if (WriteWmaAttribute(path, tags, 0)) WriteWmaAttribute(path, tags, 1);
}

}  // namespace zef
