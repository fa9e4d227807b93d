// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_library.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "platform/code_page.h"
#include "service/demo_library.h"
#include "service/library_lease.h"
#include "service/lrc_file.h"
#include "service/song_match.h"
#include "service/sqlite_database.h"

namespace zef {

namespace {

using Transaction = LibraryConnection::Transaction;

// Caps the limit that Search hands to SearchKeys, however large the caller's limit is.
constexpr size_t kMaxSearchLimit = 1000000;

// The smallest text above every text that starts with `prefix` (keys are
// UTF-8; U+10FFFF is the largest character).
std::string PrefixEnd(const std::string& prefix) { return prefix + "\xF4\x8F\xBF\xBF"; }

// The first three characters of a UTF-8 key; empty for a key of one.
std::string KeyPrefix(const std::string& key) {
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx) after each lead byte. "abcd"
  // gives "abc", "ab" gives "ab", and "a" gives empty, because chars stays 1.
  size_t chars = 0;
  size_t i = 0;
  while (i < key.size() && chars < 3) {
    ++i;
    while (i < key.size() && (static_cast<unsigned char>(key[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return chars < 2 ? std::string() : key.substr(0, i);
}

// Texts every database keeps as they are: UTF-8 without zero bytes.
bool Storable(std::string_view text) {
  return text.find('\0') == std::string_view::npos && CodePage::IsValidUtf8(text);
}

// Keys come from the song's own artist and title. The song's id is never stored from input: a row
// whose keys match an existing song updates that song (Updated) rather than adding a second row.
LyricsLibrary::PutResult PutOne(LibraryConnection& c, const LibrarySong& song) {
  KeyedSong row{song, MatchKey(song.artist), MatchKey(song.title)};
  row.song.id = 0;
  // Empty keys and any text with a zero byte or invalid UTF-8 refuse the song before the database
  // is asked.
  if (row.artist_key.empty() || row.title_key.empty()) return LyricsLibrary::PutResult::Failed;
  for (std::string_view text : {song.artist, song.title, song.album, song.lyrics}) {
    if (!Storable(text)) return LyricsLibrary::PutResult::Failed;
  }
  std::optional<int64_t> id;
  if (!c.SongId(row.artist_key, row.title_key, &id)) return LyricsLibrary::PutResult::Failed;
  if (id)
    return c.UpdateSong(*id, song) ? LyricsLibrary::PutResult::Updated : LyricsLibrary::PutResult::Failed;
  return c.InsertSong(row) ? LyricsLibrary::PutResult::Added : LyricsLibrary::PutResult::Failed;
}

}  // namespace

LyricsLibrary::LyricsLibrary(std::unique_ptr<LibraryDatabase> database) : database_(std::move(database)) {}

LyricsLibrary::~LyricsLibrary() = default;

const std::string& LyricsLibrary::Name() const { return database_->Name(); }

std::unique_ptr<LyricsLibrary> LyricsLibrary::Open(const std::string& path, std::string* error,
                                                   bool seed_demo) {
  return Open(std::make_unique<SqliteDatabase>(path), error, seed_demo);
}

// The first connection is set up (SetUp) and then kept idle for later requests. A failed connect
// or set-up returns nullptr, with the reason in `error` when that is given.
std::unique_ptr<LyricsLibrary> LyricsLibrary::Open(std::unique_ptr<LibraryDatabase> database,
                                                   std::string* error, bool seed_demo) {
  std::unique_ptr<LyricsLibrary> library(new LyricsLibrary(std::move(database)));
  std::string why;
  std::unique_ptr<LibraryConnection> c = library->database_->Connect(&why);
  if (c && !c->SetUp()) {
    // The error is read from the connection before reset destroys it.
    why = c->LastError();
    c.reset();
  }
  if (!c) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  library->idle_.push_back(std::move(c));
  if (seed_demo) {
    // Checked and marked in the transaction that adds the songs: services
    // that open a new library at once seed it once.
    bool seeded = library->Write(Transaction::kSongs, [](LibraryConnection& c) {
      std::optional<std::string> seeded;
      if (!c.ReadMeta("seeded", &seeded)) return false;
      if (seeded) return true;
      // A demo file that fails to parse is skipped silently. A parsed song that PutOne refuses
      // fails the whole transaction, and Open then returns nullptr.
      for (const DemoLrcFile& f : DemoLrcFiles()) {
        std::optional<LibrarySong> song = ParseLrc(f.text, f.name, nullptr);
        if (song && PutOne(c, *song) == PutResult::Failed) return false;
      }
      return c.WriteMeta("seeded", "1");
    });
    if (!seeded) {
      if (error != nullptr) *error = "cannot seed the library";
      return nullptr;
    }
  }
  return library;
}

void LyricsLibrary::SetAvailabilityListener(std::function<void(bool, const std::string&)> listener) {
  listener_ = std::move(listener);
}

LibraryStatus LyricsLibrary::Answered() {
  // exchange makes the listener fire only on a change of state: the first success after failures
  // reports availability, and later successes stay silent.
  if (failing_.exchange(false) && listener_) listener_(true, {});
  return LibraryStatus::kOk;
}

LibraryStatus LyricsLibrary::Failed(const std::string& why) {
  // Likewise, only the first failure in a row is reported; repeated failures call the listener
  // once.
  if (!failing_.exchange(true) && listener_) listener_(false, why);
  return LibraryStatus::kUnavailable;
}

LibraryStatus LyricsLibrary::Read(const std::function<bool(LibraryConnection&)>& read) {
  // At most two attempts. The second happens only when the first leased connection was reused and
  // is now unhealthy.
  for (int attempt = 0;; ++attempt) {
    Lease c(*this);
    if (!c) return Failed(c.Error());
    if (read(*c)) return Answered();
    // A connection of the pool that broke while the database restarted:
    // once more, on a new one.
    if (attempt == 0 && c.Reused() && !c->Healthy()) continue;
    return Failed(c.Error());
  }
}

// Unlike Read, there is no retry. Any failure after Begin rolls the transaction back.
bool LyricsLibrary::Write(Transaction kind, const std::function<bool(LibraryConnection&)>& write) {
  Lease c(*this);
  if (!c) {
    Failed(c.Error());
    return false;
  }
  if (!c->Begin(kind)) {
    Failed(c.Error());
    return false;
  }
  if (!write(*c) || !c->Commit()) {
    // A refused song is no failure of the database.
    if (!c->Healthy()) Failed(c.Error());
    c->Rollback();
    return false;
  }
  Answered();
  return true;
}

LyricsLibrary::PutResult LyricsLibrary::PutSong(const LibrarySong& song) {
  // Starts as Failed, so a lease or Begin failure returns Failed. Otherwise it holds what PutOne
  // decided.
  PutResult result = PutResult::Failed;
  Write(Transaction::kSongs, [&](LibraryConnection& c) {
    result = PutOne(c, song);
    return result != PutResult::Failed;
  });
  return result;
}

bool LyricsLibrary::PutSongs(const std::vector<LibrarySong>& songs) {
  // all_of stops at the first refused song, and Write rolls back the whole batch: either all songs
  // are stored or none.
  return Write(Transaction::kSongs, [&](LibraryConnection& c) {
    return std::all_of(songs.begin(), songs.end(),
                       [&c](const LibrarySong& song) { return PutOne(c, song) != PutResult::Failed; });
  });
}

LibraryStatus LyricsLibrary::FindExact(std::string_view artist, std::string_view title,
                                       std::optional<LibrarySong>* song) {
  song->reset();
  const std::string artist_key = MatchKey(artist);
  const std::string title_key = MatchKey(title);
  // An empty key answers kOk with no song and never touches the database.
  if (artist_key.empty() || title_key.empty()) return LibraryStatus::kOk;
  return Read([&](LibraryConnection& c) { return c.FindByKeys(artist_key, title_key, song); });
}

LibraryStatus LyricsLibrary::FindCandidates(std::string_view artist, std::string_view title, int min_score,
                                            size_t limit, std::vector<ScoredSong>* found) {
  found->clear();
  CandidateQuery query;
  query.artist_key = MatchKey(artist);
  query.title_key = MatchKey(title);
  if (query.artist_key.empty() && query.title_key.empty()) return LibraryStatus::kOk;
  // Limits each kind to a key range. Title key "yesterday" gives from "yes" to "yes" followed by
  // U+10FFFF, so every key that starts with "yes" falls inside. A key of one character gives no
  // range.
  query.title_from = KeyPrefix(query.title_key);
  if (!query.title_from.empty()) query.title_to = PrefixEnd(query.title_from);
  query.artist_from = KeyPrefix(query.artist_key);
  if (!query.artist_from.empty()) query.artist_to = PrefixEnd(query.artist_from);
  query.per_kind = kCandidatePool;
  std::vector<CandidateRow> rows;
  if (LibraryStatus status = Read([&](LibraryConnection& c) { return c.Candidates(query, &rows); });
      status != LibraryStatus::kOk) {
    return status;
  }

  // The pool in its order, whatever order the database gave the rows in:
  // kinds 0 and 2 by title and artist key, kinds 1 and 3 by artist and
  // title key (within kinds 0 and 1 one of the two keys is the same).
  auto order = [](const CandidateRow& r) {
    const bool by_title = r.kind == 0 || r.kind == 2;
    return std::make_tuple(r.kind, std::cref(by_title ? r.row.title_key : r.row.artist_key),
                           std::cref(by_title ? r.row.artist_key : r.row.title_key));
  };
  std::sort(rows.begin(), rows.end(),
            [&order](const CandidateRow& a, const CandidateRow& b) { return order(a) < order(b); });
  // A song can come from several kinds, so it is scored once, at its first place in the pool. The
  // pool closes at kCandidatePool distinct songs, and songs later dropped for a low score still
  // count toward it.
  std::unordered_set<int64_t> seen;
  for (CandidateRow& r : rows) {
    if (seen.size() >= kCandidatePool) break;
    if (!seen.insert(r.row.song.id).second) continue;
    ScoredSong candidate;
    candidate.score = SongScore(query.artist_key, query.title_key, r.row.artist_key, r.row.title_key);
    if (candidate.score < min_score) continue;
    candidate.song = std::move(r.row.song);
    found->push_back(std::move(candidate));
  }
  // stable_sort keeps the pool order among equal scores, so ties come out in the same order every
  // time.
  std::stable_sort(found->begin(), found->end(),
                   [](const ScoredSong& a, const ScoredSong& b) { return a.score > b.score; });
  if (found->size() > limit) found->resize(limit);
  return LibraryStatus::kOk;
}

LibraryStatus LyricsLibrary::Search(std::string_view artist, std::string_view title, size_t limit,
                                    std::vector<LibrarySong>* found) {
  found->clear();
  // Unlike FindExact, empty keys are passed on to SearchKeys unchanged.
  const std::string artist_key = MatchKey(artist);
  const std::string title_key = MatchKey(title);
  return Read([&](LibraryConnection& c) {
    return c.SearchKeys(artist_key, title_key, std::min(limit, kMaxSearchLimit), found);
  });
}

int64_t LyricsLibrary::SongCount() {
  // -1 means the count could not be read.
  int64_t n = -1;
  return Read([&n](LibraryConnection& c) { return c.SongCount(&n); }) == LibraryStatus::kOk ? n : -1;
}

}  // namespace zef
