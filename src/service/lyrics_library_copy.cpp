// SPDX-License-Identifier: GPL-3.0-or-later
// A lyrics library copied into another (from one database to another).
#include "service/library_lease.h"

namespace zef {

namespace {

using Transaction = LibraryConnection::Transaction;

// One page size serves both songs and uploads; a page shorter than this ends its loop, so a last
// full page costs one more read that comes back empty.
constexpr size_t kSongsPerBatch = 2000;

bool CopyRows(LibraryConnection& from, LibraryConnection& to,
              const std::function<void(int64_t, int64_t)>& progress, std::string* error) {
  int64_t songs = 0;
  int64_t uploads = 0;
  if (!to.SongCount(&songs) || !to.UploadCount(&uploads)) {
    *error = "the target library: " + to.LastError();
    return false;
  }
  // The target is checked inside its own write transaction, so the copy keeps ids and keys as they
  // are, onto a target that held nothing.
  if (songs != 0 || uploads != 0) {
    *error = "the target library is not empty (" + std::to_string(songs) + " songs, " +
             std::to_string(uploads) + " uploads)";
    return false;
  }
  // The total is read in the same read transaction as the pages, so the progress total matches the
  // songs that will actually be copied.
  int64_t total = 0;
  if (!from.SongCount(&total)) {
    *error = "the library copied: " + from.LastError();
    return false;
  }
  int64_t done = 0;
  int64_t last = 0;
  std::vector<KeyedSong> batch;
  // Songs are paged by id: each read asks for songs after the last id seen, e.g. ids 1 to 2000,
  // then those after 2000; a page shorter than kSongsPerBatch means the source has no more.
  do {
    if (!from.SongsAfter(last, kSongsPerBatch, &batch)) {
      *error = "the library copied: " + from.LastError();
      return false;
    }
    if (batch.empty()) break;
    if (!to.InsertSongs(batch)) {
      *error = "the target library: " + to.LastError();
      return false;
    }
    last = batch.back().song.id;
    done += static_cast<int64_t>(batch.size());
    if (progress) progress(done, total);
  } while (batch.size() == kSongsPerBatch);

  std::vector<LyricsUpload> page;
  last = 0;
  do {
    if (!from.UploadsAfter(last, kSongsPerBatch, &page)) {
      *error = "the library copied: " + from.LastError();
      return false;
    }
    for (const LyricsUpload& u : page) {
      if (!to.InsertUpload(u)) {
        *error = "the target library: " + to.LastError();
        return false;
      }
    }
    if (!page.empty()) last = page.back().id;
  } while (page.size() == kSongsPerBatch);

  // A library whose demo songs were removed does not get them back.
  std::optional<std::string> seeded;
  if (!from.ReadMeta("seeded", &seeded)) {
    *error = "the library copied: " + from.LastError();
    return false;
  }
  if (seeded && !to.WriteMeta("seeded", *seeded)) {
    *error = "the target library: " + to.LastError();
    return false;
  }
  return true;
}

}  // namespace

bool LyricsLibrary::CopyTo(LyricsLibrary& target, const std::function<void(int64_t, int64_t)>& progress,
                           std::string* error) {
  std::string why;
  Lease from(*this);
  Lease to(target);
  if (!from || !to) {
    why = !from ? "the library copied: " + from.Error() : "the target library: " + to.Error();
  } else if (!from->Begin(Transaction::kRead)) {
    why = "the library copied: " + from->LastError();
  } else {
    if (!to->Begin(Transaction::kAll)) {
      why = "the target library: " + to->LastError();
    } else if (!CopyRows(*from, *to, progress, &why)) {
      // Rolling the target back leaves it as it was; CopyRows has already set why.
      to->Rollback();
    } else if (!to->Commit()) {
      why = "the target library: " + to->LastError();
      to->Rollback();
    }
    from->Rollback();
  }
  if (!why.empty() && error != nullptr) *error = why;
  return why.empty();
}

}  // namespace zef
