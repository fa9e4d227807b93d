// SPDX-License-Identifier: GPL-3.0-or-later
#include "library_commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "library_option.h"
#include "platform/ascii_text.h"
#include "service/lrc_file.h"

namespace zef::lyricsd {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
// Progress lines of a copy: one for each tenth of the songs.
constexpr int64_t kProgressSteps = 10;

// Compares the extension without regard to case, so "Song.LRC" is taken. It only filters what a
// folder walk finds: a file named directly on the command line is imported whatever its extension.
bool IsLrc(const std::filesystem::path& p) { return EqualNoCase(p.extension().string(), ".lrc"); }

}  // namespace

// Gathers every file first, then imports them in sorted path order, so messages come in the same
// order whatever order the directories list them in. Returns failure if any path was missing, any
// folder walk broke off or any file was skipped, even when others were stored.
int Import(const std::string& db, const std::vector<std::string>& paths) {
  std::unique_ptr<LyricsLibrary> library = OpenLibrary(db);
  if (!library) return kExitFailure;
  std::vector<std::filesystem::path> files;
  bool failed = false;
  for (const std::string& p : paths) {
    std::error_code ec;
    // With an error_code, is_directory and is_regular_file do not throw. A path that does not
    // exist falls through both checks to the "no such file or folder" branch.
    if (std::filesystem::is_directory(p, ec)) {
      // The walk ends at the first error. Files found before it are still imported, and the error
      // is reported once for the folder.
      for (auto it = std::filesystem::recursive_directory_iterator(p, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && IsLrc(it->path())) files.push_back(it->path());
      }
      if (ec) {
        std::fprintf(stderr, "%s: %s\n", p.c_str(), ec.message().c_str());
        failed = true;
      }
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.emplace_back(p);
    } else {
      std::fprintf(stderr, "%s: no such file or folder\n", p.c_str());
      failed = true;
    }
  }
  std::sort(files.begin(), files.end());
  int added = 0;
  int updated = 0;
  int skipped = 0;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<LibrarySong> song;
    // Files over four times kMaxLyricsBytes are refused without parsing; the size is checked only
    // after the whole file has been read into memory.
    if (!in.bad() && bytes.size() <= 4 * kMaxLyricsBytes) {
      song = ParseLrc(bytes, file.filename().string(), &error);
    } else {
      error = in.bad() ? "cannot be read" : "too large for a lyrics file";
    }
    // A file that does not parse is counted as Failed, like one the library refuses; `error` then
    // still holds ParseLrc's message.
    LyricsLibrary::PutResult result = song ? library->PutSong(*song) : LyricsLibrary::PutResult::Failed;
    // Set only when parsing succeeded, so a parse message is never replaced by this one.
    if (song && result == LyricsLibrary::PutResult::Failed) error = "the library cannot store it";
    switch (result) {
      case LyricsLibrary::PutResult::Added:
        ++added;
        break;
      case LyricsLibrary::PutResult::Updated:
        ++updated;
        break;
      case LyricsLibrary::PutResult::Failed:
        ++skipped;
        failed = true;
        std::fprintf(stderr, "%s: skipped: %s\n", file.c_str(), error.c_str());
        break;
    }
  }
  std::printf("%d added, %d updated, %d skipped; %lld songs in %s\n", added, updated, skipped,
              static_cast<long long>(library->SongCount()), library->Name().c_str());
  return failed ? kExitFailure : kExitOk;
}

int Copy(const std::string& from, const std::string& to) {
  // The source is neither seeded nor created, so it must exist. The target may be created but is
  // not seeded with demo songs, so the copy starts from what the target already holds.
  std::unique_ptr<LyricsLibrary> source = OpenLibrary(from, false, false);
  if (!source) return kExitFailure;
  std::unique_ptr<LyricsLibrary> target = OpenLibrary(to, false, true);
  if (!target) return kExitFailure;
  int64_t next_report = 0;
  // The first call always prints, since next_report starts at 0. Later calls print once done
  // reaches the next step, and the last call (done == total) always prints. Example: total 25
  // gives a step of 25 / 10 = 2; after a report at 4, the next comes at 6 or later. With total 5
  // the step is max(1, 0) = 1, so every song is reported.
  auto progress = [&next_report](int64_t done, int64_t total) {
    if (done < next_report && done != total) return;
    std::fprintf(stderr, "zef-lyricsd: %lld of %lld songs copied\n", static_cast<long long>(done),
                 static_cast<long long>(total));
    next_report = done + std::max<int64_t>(1, total / kProgressSteps);
  };
  std::string error;
  if (!source->CopyTo(*target, progress, &error)) {
    std::fprintf(stderr, "zef-lyricsd: cannot copy %s to %s: %s (nothing was copied)\n",
                 source->Name().c_str(), target->Name().c_str(), error.c_str());
    return kExitFailure;
  }
  // The counts are read from the target after the copy, so they show what the target holds.
  std::printf("%lld songs and %lld uploads copied from %s to %s\n",
              static_cast<long long>(target->SongCount()), static_cast<long long>(target->UploadCount()),
              source->Name().c_str(), target->Name().c_str());
  return kExitOk;
}

}  // namespace zef::lyricsd
