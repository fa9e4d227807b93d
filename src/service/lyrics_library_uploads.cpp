// SPDX-License-Identifier: GPL-3.0-or-later
// The uploads of LyricsLibrary: the forms clients posted, and the bytes
// they take.
#include "service/library_lease.h"

namespace zef {

namespace {

using Transaction = LibraryConnection::Transaction;

constexpr size_t kUploadsPerRead = 1000;

// The bytes of the texts of an upload: what the uploads' share of the
// library is counted in (the databases count the same columns).
int64_t TextBytes(const LyricsUpload& u) {
  return static_cast<int64_t>(u.remote.size() + u.filename.size() + u.singer.size() + u.title.size() +
                              u.fac_id.size() + u.mptime.size() + u.contents.size());
}

}  // namespace

LyricsLibrary::UploadResult LyricsLibrary::AddUpload(const LyricsUpload& upload, int64_t max_total_bytes) {
  LyricsUpload row = upload;
  row.id = 0;
  row.received.clear();
  UploadResult result = UploadResult::kFailed;
  Write(Transaction::kUploads, [&](LibraryConnection& c) {
    int64_t stored = 0;
    if (!c.UploadBytes(&stored)) return false;
    if (stored + TextBytes(row) > max_total_bytes) {
      result = UploadResult::kFull;
      return false;
    }
    if (!c.InsertUpload(row)) return false;
    result = UploadResult::kStored;
    return true;
  });
  return result;
}

std::vector<LyricsUpload> LyricsLibrary::Uploads() {
  std::vector<LyricsUpload> out;
  Read([&out](LibraryConnection& c) {
    out.clear();
    if (!c.Begin(Transaction::kRead)) return false;
    std::vector<LyricsUpload> page;
    do {
      if (!c.UploadsAfter(out.empty() ? 0 : out.back().id, kUploadsPerRead, &page)) {
        c.Rollback();
        return false;
      }
      out.insert(out.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    } while (page.size() == kUploadsPerRead);
    c.Rollback();
    return true;
  });
  return out;
}

int64_t LyricsLibrary::UploadCount() {
  int64_t n = -1;
  return Read([&n](LibraryConnection& c) { return c.UploadCount(&n); }) == LibraryStatus::kOk ? n : -1;
}

int64_t LyricsLibrary::UploadBytes() {
  int64_t n = -1;
  return Read([&n](LibraryConnection& c) { return c.UploadBytes(&n); }) == LibraryStatus::kOk ? n : -1;
}

}  // namespace zef
