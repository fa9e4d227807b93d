// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/text_marking.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "lyrics/synced_lyrics_parser.h"
#include "marking/marking_checks.h"
#include "marking/result_text.h"
#include "media/music_format.h"
#include "platform/code_page.h"
#include "platform/flush_group.h"
#include "platform/message_sink.h"
#include "platform/music_file_io.h"
#include "platform/music_file_lock.h"
#include "zef/block_encoder.h"
#include "zef/file_block.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"
#include "zef/wma_lyrics.h"

namespace zef {

namespace {

// The largest display text handed back (the dialogs' 65535-byte buffer
// with its terminating zero).
constexpr size_t kDisplayCapacity = 65535;

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

// Tells the user what a write or removal of `file` did beyond its result:
// an upgraded tag and what it left out, lyrics of the file's own that were
// replaced, and why it failed.
void Tell(const std::string& file, const WriteReport& report, bool ok, MessageSink& sink) {
  const std::string name = AnsiCodePage().FromUtf8(file) + ": ";
  if (!report.upgraded_from.empty()) {
    sink.Show(name + "its ID3v2 tag (" + report.upgraded_from + ") was upgraded to version 2.3",
              MessageKind::Information);
  }
  if (!report.dropped_frames.empty()) {
    sink.Show(name + "frames that version 2.3 cannot hold were left out: " + Join(report.dropped_frames),
              MessageKind::Warning);
  }
  if (!report.replaced_lyrics.empty()) {
    sink.Show(name + "replaced the file's own lyrics (" + Join(report.replaced_lyrics) + ")",
              MessageKind::Information);
  }
  if (!ok && !report.problem.empty()) sink.Show(name + report.problem, MessageKind::Error);
}

// Whether a change of the file locked by `lock` may go on: 0, or the code
// it fails with and why, in `report`.
int LockCode(const MusicFileLock& lock, WriteReport& report) {
  switch (lock.status()) {
    case MusicFileLock::Status::kLocked:
    case MusicFileLock::Status::kCannotOpen:  // the writer says why
      return kMarked;
    case MusicFileLock::Status::kNotRegular:
      report.problem = "it is not a regular file";
      return kWriteCannotOpen;
    case MusicFileLock::Status::kBusy:
      break;
  }
  report.problem = "another program is changing the file; try again when it has finished";
  return kFileBusy;
}

// After a change: a file with several names (hard links) that a rewrite
// replaced is a file of its own now.
void TellSplitLinks(const std::string& file, const MusicFileLock& lock, MessageSink& sink) {
  if (int links = lock.SplitLinks(); links > 0) {
    sink.Show(AnsiCodePage().FromUtf8(file) + ": it had " + std::to_string(links) +
                  " names (hard links); it was written as a new file under this name, and the other names "
                  "keep the old content",
              MessageKind::Information);
  }
}

// Writes the block for the current model into `file`, in place of whatever
// block it held, by the file's type.
int WriteBlock(const std::string& file, const ParsedLyrics& parsed, int bit_rate_kbps, WriteReport& report) {
  std::vector<LineRecord> records = parsed.records;
  const int count = static_cast<int>(records.size());
  if (MusicFormatOf(file) == MusicFormat::kOgg)
    return WriteLyricsOgg(file, records, parsed.record_bytes, count, bit_rate_kbps, "", &report);
  return WriteLyricsMp3Wma(file, records, parsed.record_bytes, count, bit_rate_kbps, "", &report);
}

// What the active flush group's commit found of a write it was left: the
// code of a write whose new content did not reach the disk.
int CodeOfFlush(const std::string& file, bool flushed, WriteReport& report) {
  if (flushed) return kWriteOk;
  report.problem = "its new content could not be flushed to the disk";
  return MusicFormatOf(file) == MusicFormat::kOgg ? kOggTempWriteFailed : kWriteFailed;
}

// What follows the write of a mark: the check that the file holds the new
// block and no other, the removal of a copy that failed, and what the user
// is told.
int FinishMark(int code, const std::string& path, const std::string& file, WriteReport& report,
               const MusicFileLock& lock, const std::string& cut_note, MessageSink& sink) {
  // A mark counts only when the file holds the new block and no other.
  if (code == kWriteOk && !HoldsOnlyBlock(file, report.block)) {
    code = kBlockNotVerified;
    report.problem = "after the write the file does not hold exactly the new lyrics block";
  }
  if (code != kWriteOk && file != path) ::unlink(file.c_str());
  Tell(file, report, code == kWriteOk, sink);
  TellSplitLinks(file, lock, sink);
  if (code == kWriteOk && !cut_note.empty()) {
    sink.Show(
        AnsiCodePage().FromUtf8(file) + ": the lyrics were cut: " + cut_note + "; the rest is not marked",
        MessageKind::Warning);
  }
  return code;
}

}  // namespace

std::string MarkingTarget(const std::string& path, const std::string& target_folder) {
  if (target_folder.empty()) return path;
  std::string folder = target_folder;
  if (folder.back() != '/') folder += '/';
  size_t slash = path.find_last_of('/');
  return folder + (slash == std::string::npos ? path : path.substr(slash + 1));
}

int EmbedLyricsText(const std::string& path, std::string_view text, const SongFacts& song,
                    const std::string& target_folder, MessageSink& sink, std::string* display) {
  const ParsedLyrics parsed = SyncedLyricsParser(CurrentModelParams(), AnsiCodePage(), song.play_time_cs)
                                  .Parse(text, MusicFormatOf(path) == MusicFormat::kOgg);
  if (display != nullptr) {
    *display =
        parsed.display_text.substr(0, AnsiCodePage().CharBoundary(parsed.display_text, kDisplayCapacity - 1));
  }
  if (parsed.records.empty()) return kLyricsWithoutLines;

  std::string file = path;
  WriteReport report;
  if (!target_folder.empty()) {
    file = MarkingTarget(path, target_folder);
    if (MusicFileIo::WriteCopy(path, file, {}, 0) != MusicFileIo::Status::kOk) {
      report.problem = errno == EEXIST ? "a file of that name is in the folder already; it is not overwritten"
                                       : MusicFileIo::Explain(MusicFileIo::Status::kCannotOpen, errno);
      Tell(file, report, false, sink);
      return kWriteCannotOpen;
    }
  }
  // One writer at a time: what is read is what is replaced. (A write left
  // to the flush group keeps the lock until the group's commit.)
  auto lock = std::make_shared<const MusicFileLock>(file);
  int code = LockCode(*lock, report);
  // The writers swap the old block for the new one in one step: a failed
  // write leaves the old lyrics where they were.
  if (code == kMarked) code = WriteBlock(file, parsed, song.bit_rate_kbps, report);
  FlushGroup* group = FlushGroup::Active();
  if (code == kWriteOk && group != nullptr && group->HasNewWrites()) {
    group->Then([path, file, report, lock, cut_note = parsed.cut_note, &sink](bool flushed) mutable {
      return FinishMark(CodeOfFlush(file, flushed, report), path, file, report, *lock, cut_note, sink);
    });
    return kMarked;
  }
  return FinishMark(code, path, file, report, *lock, parsed.cut_note, sink);
}

int MarkTextFile(const std::string& path, std::string_view text, const std::string& target_folder,
                 MessageSink& sink) {
  SongFacts song;
  if (int code = CheckFileForTextMarking(path, sink, song); code != kMarked) return code;
  return EmbedLyricsText(path, text, song, target_folder, sink);
}

bool MarkFromText(const std::string& path, std::string_view text, const std::string& target_folder,
                  MessageSink& sink) {
  const int code = MarkTextFile(path, text, target_folder, sink);
  if (code != kMarked) {
    sink.Show(AnsiCodePage().FromUtf8(path) + ": " + MarkingResultText(code), MessageKind::Error);
  }
  return code == kMarked;
}

bool DeleteLyrics(const std::string& path, MessageSink& sink) {
  WriteReport report;
  auto lock = std::make_shared<const MusicFileLock>(path);
  const bool removed = LockCode(*lock, report) == kMarked && RemoveLyrics(path, &report);
  FlushGroup* group = FlushGroup::Active();
  if (removed && group != nullptr && group->HasNewWrites()) {
    group->Then([path, report, lock, &sink](bool flushed) mutable {
      CodeOfFlush(path, flushed, report);
      Tell(path, report, flushed, sink);
      TellSplitLinks(path, *lock, sink);
      return flushed ? 0 : 1;
    });
    return true;
  }
  Tell(path, report, removed, sink);
  TellSplitLinks(path, *lock, sink);
  return removed;
}

}  // namespace zef
