// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_answers.h"

#include <map>
#include <optional>
#include <tuple>

#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "service/http_request.h"
#include "service/lyrics_payload.h"
#include "service/song_match.h"
#include "service/wire_params.h"

namespace zef {

namespace {

// Pages live below this path; PageOf matches it without regard to case and lower-cases the rest,
// so Get and Post compare page names in lower case only.
constexpr std::string_view kPrefix = "/tavrosel_unicode/sdkv2/";
constexpr int kUnavailableRetryAfterS = 5;

// A plain-text refusal: the reason on one line, with the status given.
ServiceReply Refuse(int status, std::string_view why) {
  ServiceReply r;
  r.status = status;
  r.body = std::string(why) + "\n";
  r.content_type = "text/plain; charset=utf-8";
  return r;
}

// The library did not answer: the client is told to come back, never that
// nothing was found. Why is for the service's log, not for clients.
ServiceReply Unavailable() {
  ServiceReply r = Refuse(kHttpStatusUnavailable, "the lyrics library is unavailable; try again later");
  // Clients are asked to wait this many seconds before asking again.
  r.retry_after_s = kUnavailableRetryAfterS;
  return r;
}

// Each field ends with "@#"; an "@#" inside is broken to "@ #" so it cannot end the field early,
// and the search resumes after the three bytes put in. "a@#b" becomes "a@ #b@#".
std::string Field(std::string_view text) {
  std::string out(text);
  for (size_t pos = out.find("@#"); pos != std::string::npos; pos = out.find("@#", pos + 3))
    out.replace(pos, 2, "@ #");
  out += "@#";
  return out;
}

// A missing parameter reads as empty, so absent and empty are alike to every caller.
std::string Param(const std::map<std::string, std::string>& params, const char* name) {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

// The page name below the prefix, lower-cased; empty when the path is not
// below it.
std::string PageOf(std::string_view path) {
  // The bare prefix, with nothing after it, counts as no page.
  if (path.size() <= kPrefix.size() || !PrefixEqualNoCase(path, kPrefix, kPrefix.size())) return {};
  std::string page(path.substr(kPrefix.size()));
  for (char& c : page) c = AsciiLower(c);
  return page;
}

}  // namespace

LyricsAnswers::LyricsAnswers(LyricsLibrary& library, ServiceSettings settings)
    : library_(library),
      settings_(std::move(settings)),
      upload_gate_(settings_.uploads_per_window, settings_.upload_window) {
  // The first one is made here, so that an unknown code page is refused at once.
  code_pages_.push_back(std::make_unique<CodePage>(settings_.code_page));
}

// Code pages are pooled: a caller takes one from the pool under the lock, or makes a new one
// outside it, and uses it alone until ReturnCodePage; the pool keeps every page given back, so it
// grows to the most in use at once.
std::unique_ptr<CodePage> LyricsAnswers::TakeCodePage() const {
  {
    std::lock_guard<std::mutex> guard(code_pages_lock_);
    if (!code_pages_.empty()) {
      std::unique_ptr<CodePage> page = std::move(code_pages_.back());
      code_pages_.pop_back();
      return page;
    }
  }
  return std::make_unique<CodePage>(settings_.code_page);
}

void LyricsAnswers::ReturnCodePage(std::unique_ptr<CodePage> page) const {
  std::lock_guard<std::mutex> guard(code_pages_lock_);
  code_pages_.push_back(std::move(page));
}

LyricsAnswers::~LyricsAnswers() = default;

// Every answer body is kAnswerHead followed by the text; status and content type stay as
// ServiceReply gives them.
ServiceReply LyricsAnswers::Answer(std::string text) const {
  ServiceReply r;
  r.body.reserve(kAnswerHead.size() + text.size());
  r.body = kAnswerHead;
  r.body += text;
  return r;
}

std::string LyricsAnswers::Payload(const LibrarySong& song) const {
  uint64_t id = static_cast<uint64_t>(song.id);
  // The key depends on the id alone, so a song is always scrambled with the same 16-bit key; the
  // lyrics are first converted from UTF-8 to the service's code page.
  uint16_t key = static_cast<uint16_t>((id * 0x9E37u) ^ (id >> 16) ^ 0x5A17u);
  std::unique_ptr<CodePage> page = TakeCodePage();
  std::string text = page->FromUtf8(song.lyrics);
  ReturnCodePage(std::move(page));
  return ScrambleLyrics(text, key);
}

ServiceReply LyricsAnswers::Get(std::string_view target) {
  // Only the first '?' splits; "page.asp?" has an empty query, which differs from none.
  size_t question = target.find('?');
  std::string_view path = target.substr(0, question);
  std::optional<std::string_view> query;
  if (question != std::string_view::npos) query = target.substr(question + 1);

  if (EqualNoCase(path, kVersionFilePath)) {
    ServiceReply r;
    r.content_type = "text/xml; charset=utf-8";
    r.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<halvorn product=\"ZEF Manager\" version=\"" +
             settings_.version + "\" file=\"ZEFVersion.dll\" />\r\n";
    return r;
  }
  const std::string page = PageOf(path);
  if (page == "lyrics_sdk.asp" || page == "find_sdk_lyrics.asp" || page == "find_sdk_search.asp") {
    // The three query pages need a '?'; notify.asp and config.asp take none, but a query given
    // must still parse.
    if (!query) return Refuse(400, "a query is needed");
    if (page == "lyrics_sdk.asp") return LyricsQuery(*query);
    if (page == "find_sdk_lyrics.asp") return CandidateList(*query);
    return SearchList(*query);
  }
  if (page == "notify.asp" || page == "config.asp") {
    if (query && !ParseWireParams(*query, settings_.max_value_bytes)) return Refuse(400, "malformed query");
    if (page == "notify.asp") return Answer(settings_.notice);
    return Answer(settings_.upload_enabled ? "1" : "0");
  }
  // marking.asp is known here but answered only by Post.
  if (page == "marking.asp") return Refuse(405, "marking.asp takes a posted form");
  return Refuse(404, "no such page");
}

// Answer codes in order of trial: 1 for an exact match of name and title, 4 for an exact match of
// f_name and f_title, then 2 or 3 when FindCandidates finds one with settings_.min_candidate_score
// from the t_ or the f_ pair, else 0. Only 1 and 4 carry lyrics. Any library failure gives 503
// instead, never 0.
ServiceReply LyricsAnswers::LyricsQuery(std::string_view query) {
  auto params = ParseWireParams(query, settings_.max_value_bytes);
  if (!params) return Refuse(400, "malformed query");
  const std::string name = Param(*params, "name");
  const std::string title = Param(*params, "title");
  const std::string t_name = Param(*params, "t_name");
  const std::string t_title = Param(*params, "t_title");
  const std::string f_name = Param(*params, "f_name");
  const std::string f_title = Param(*params, "f_title");

  std::optional<LibrarySong> song;
  if (!name.empty() && !title.empty()) {
    if (library_.FindExact(name, title, &song) != LibraryStatus::kOk) return Unavailable();
    // The title is looked up again only when WithoutPlayTime changes it.
    if (!song && WithoutPlayTime(title) != title &&
        library_.FindExact(name, WithoutPlayTime(title), &song) != LibraryStatus::kOk) {
      return Unavailable();
    }
    if (song) return Answer("1@#" + Payload(*song));
  }
  if (!f_name.empty() && !f_title.empty()) {
    if (library_.FindExact(f_name, f_title, &song) != LibraryStatus::kOk) return Unavailable();
    if (song) return Answer("4@#" + Payload(*song));
  }
  std::vector<ScoredSong> found;
  for (const auto& [code, artist, song_title] :
       {std::tuple{"2", &t_name, &t_title}, std::tuple{"3", &f_name, &f_title}}) {
    // A pair is tried when either of its two values is given.
    if (artist->empty() && song_title->empty()) continue;
    // A limit of 1: the code only tells that a candidate exists.
    if (library_.FindCandidates(*artist, *song_title, settings_.min_candidate_score, 1, &found) !=
        LibraryStatus::kOk) {
      return Unavailable();
    }
    if (!found.empty()) return Answer(code);
  }
  return Answer("0");
}

ServiceReply LyricsAnswers::CandidateList(std::string_view query) {
  auto params = ParseWireParams(query, settings_.max_value_bytes);
  if (!params) return Refuse(400, "malformed query");
  std::vector<ScoredSong> found;
  if (library_.FindCandidates(Param(*params, "name"), Param(*params, "title"), settings_.min_candidate_score,
                              settings_.max_candidates, &found) != LibraryStatus::kOk) {
    return Unavailable();
  }
  if (found.empty()) return Answer("0@#");
  // The count, then three fields per song: artist, title with PlayTimeSuffix, and score; one song
  // gives "1@#" followed by three fields each ending in "@#".
  std::string text = std::to_string(found.size()) + "@#";
  for (const ScoredSong& s : found) {
    text += Field(s.song.artist);
    text += Field(s.song.title + PlayTimeSuffix(s.song.play_time_s));
    text += Field(std::to_string(s.score));
  }
  return Answer(std::move(text));
}

ServiceReply LyricsAnswers::SearchList(std::string_view query) {
  auto params = ParseWireParams(query, settings_.max_value_bytes);
  if (!params) return Refuse(400, "malformed query");
  const std::string name = Param(*params, "name");
  const std::string title = Param(*params, "title");
  // When both match keys are empty, the library is not asked and the list is empty.
  if (MatchKey(name).empty() && MatchKey(title).empty()) return Answer("0@#");
  std::vector<LibrarySong> found;
  if (library_.Search(name, title, settings_.max_search_entries, &found) != LibraryStatus::kOk)
    return Unavailable();
  if (found.empty()) return Answer("0@#");
  std::string text = std::to_string(found.size()) + "@#";
  for (const LibrarySong& s : found) {
    text += Field(s.artist);
    text += Field(s.title);
  }
  return Answer(std::move(text));
}

ServiceReply LyricsAnswers::Post(std::string_view target, std::string_view body, std::string_view remote,
                                 UploadGate::Clock::time_point now) {
  // Of all pages only marking.asp takes POST; other known pages give 405, anything else 404.
  std::string_view path = target.substr(0, target.find('?'));
  const std::string page = PageOf(path);
  if (page != "marking.asp") {
    if (EqualNoCase(path, kVersionFilePath) || !page.empty())
      return Refuse(405, "this page is read with GET");
    return Refuse(404, "no such page");
  }
  if (!settings_.upload_enabled) return Refuse(403, "uploads are closed");
  // The whole form is checked against its limit before parsing; each value but contents then has
  // its own limit, and contents the lyrics limit.
  if (body.size() > settings_.max_form_bytes) return Refuse(413, "form too large");
  // The client ends its form with one zero byte.
  while (!body.empty() && body.back() == '\0') body.remove_suffix(1);
  auto params = ParseWireParams(body, settings_.max_form_bytes, 16);
  if (!params) return Refuse(400, "malformed form");
  for (const auto& [name, value] : *params) {
    if (name != "contents" && value.size() > settings_.max_value_bytes) return Refuse(400, "malformed form");
  }
  LyricsUpload upload;
  upload.remote = std::string(remote);
  upload.filename = Param(*params, "filename");
  upload.singer = Param(*params, "singer");
  upload.title = Param(*params, "title");
  upload.fac_id = Param(*params, "fac_id");
  upload.mptime = Param(*params, "mptime");
  upload.contents = Param(*params, "contents");
  if (upload.contents.size() > settings_.max_upload_lyrics_bytes) return Refuse(413, "lyrics too long");
  // Contents of nothing but spaces and tabs count as no lyrics.
  if (upload.contents.find_first_not_of(" \t") == std::string::npos)
    return Refuse(400, "the form has no lyrics");
  std::chrono::seconds retry_after{0};
  // The gate is consulted only after the form passed every check, so a refused form never reaches
  // Admit.
  if (!upload_gate_.Admit(remote, now, &retry_after)) {
    ServiceReply r = Refuse(429, "too many uploads from this client; try again later");
    r.retry_after_s = static_cast<int>(retry_after.count());
    return r;
  }
  // kFull gives 507; kFailed, and any value the switch does not name, leave the switch for 503.
  switch (library_.AddUpload(upload, settings_.max_upload_store_bytes)) {
    case LyricsLibrary::UploadResult::kStored:
      return Answer("1");
    case LyricsLibrary::UploadResult::kFull:
      return Refuse(507, "the library takes no more uploads");
    case LyricsLibrary::UploadResult::kFailed:
      break;
  }
  return Unavailable();
}

}  // namespace zef
