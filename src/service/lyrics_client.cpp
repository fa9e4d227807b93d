// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_client.h"

#include <optional>

#include "platform/code_page.h"
#include "service/answer_lists.h"
#include "service/name_helpers.h"

namespace zef {

namespace {

// Joins the path prefix and the page with its query, without a leading slash: "notify.asp?id=X"
// becomes "tavrosel_unicode/sdkv2/notify.asp?id=X".
std::string Request(std::string_view page) {
  std::string r(kPathPrefix);
  r += page;
  return r;
}

// Only spaces count as blanks here, and trailing ones stay: "  Abba " gives "Abba ".
std::string DropLeadingBlanks(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return std::string(s.substr(b));
}

// How many characters of an unknown answer a failure shows.
constexpr size_t kShownAnswerChars = 24;

// Skips the kind character and the "@#" after it: "1@#abc" gives "abc". An answer of three
// characters or fewer gives an empty payload.
std::string_view PayloadOf(const std::string& answer) {
  return answer.size() > 3 ? std::string_view(answer).substr(3) : std::string_view();
}

}  // namespace

// Called first by every query, so FailureDetail never reports the failure of an earlier query.
void LyricsClient::Begin() {
  failure_code_ = kHttpOk;
  failure_.clear();
}

// Only a code other than kHttpOk records a failure. A success leaves the state that Begin cleared.
int LyricsClient::Send(const std::string& request, std::string& answer, size_t capacity) {
  int rc = session_.Get(request, answer, capacity);
  if (rc != kHttpOk) {
    failure_code_ = rc;
    failure_ = session_.LastFailure();
  }
  return rc;
}

int LyricsClient::InvalidAnswer(const std::string& answer) {
  failure_code_ = kInvalidAnswer;
  if (answer.empty()) {
    failure_ = "the service's answer is empty";
    return kInvalidAnswer;
  }
  // Shown as printable ASCII: the answer may be anything.
  std::string shown;
  // At most kShownAnswerChars bytes are shown, and any byte outside 0x20..0x7E becomes '?'. Where
  // char is signed, a byte of 0x80 or more is negative and fails the test. A 30-byte answer shows
  // 24 characters and then "...".
  for (char c : answer.substr(0, kShownAnswerChars)) shown += c >= 0x20 && c < 0x7F ? c : '?';
  failure_ = "the service's answer \"" + shown + (answer.size() > kShownAnswerChars ? "...\"" : "\"") +
             " is none the protocol knows";
  return kInvalidAnswer;
}

// After a query that returned kNoResult, failure_code_ is still kHttpOk, so asking for code 7
// gives an empty detail.
std::string LyricsClient::FailureDetail(int code) const {
  return code == failure_code_ ? failure_ : std::string();
}

QueryValues LyricsClient::ValuesForFile(const std::string& path, const FileTags& tags) {
  QueryValues v;
  // The blank-free t_ values are made from the already cut values, so they are never longer than
  // name and title.
  v.name = CutTo30(CleanArtist(tags.artist));
  v.title = CutTo30(CleanTitle(tags.title));
  v.t_name = RemoveBlanks(v.name);
  v.t_title = RemoveBlanks(v.title);
  FileNameValues f = NamesFromFileName(AnsiCodePage().FromUtf8(path));
  v.f_name = std::move(f.artist);
  v.f_title = std::move(f.title);
  return v;
}

int LyricsClient::QueryLyricsForFile(const std::string& path, const FileTags& tags, MarkingSteps& steps,
                                     std::string& answer, size_t capacity) {
  answer.clear();
  Begin();
  const QueryValues v = ValuesForFile(path, tags);
  const bool tag_pair = !v.name.empty() && !v.title.empty();
  const bool blank_free_pair = !v.t_name.empty() && !v.t_title.empty();
  const bool file_pair = !v.f_name.empty() && !v.f_title.empty();
  // Returns without any request only when all three pairs have an empty member. Otherwise all six
  // values are sent, empty ones included.
  if (!tag_pair && !blank_free_pair && !file_pair) return kNoResult;

  std::string request = Request("lyrics_sdk.asp?name=") + EscapeValue(v.name) +
                        "&title=" + EscapeValue(v.title) + "&t_name=" + EscapeValue(v.t_name) +
                        "&t_title=" + EscapeValue(v.t_title) + "&f_name=" + EscapeValue(v.f_name) +
                        "&f_title=" + EscapeValue(v.f_title);
  if (int rc = Send(request, answer, capacity); rc != kHttpOk) return rc;

  // An empty answer becomes '\0', which falls to default, and InvalidAnswer reports it as empty.
  const char kind = answer.empty() ? '\0' : answer[0];
  switch (kind) {
    case '0':
      return kNoResult;
    case '1':
    case '4':
      return steps.FetchAndWrite(path, PayloadOf(answer),
                                 kind == '1' ? FoundBy::TagValues : FoundBy::FileNameValues, v);
    case '2':
    case '3': {
      // The kind picks the pair that the service matched: '2' uses the blank-free tag values, '3'
      // the file-name values.
      const std::string& name = kind == '2' ? v.t_name : v.f_name;
      const std::string& title = kind == '2' ? v.t_title : v.f_title;
      std::string list_request =
          Request("find_sdk_lyrics.asp?name=") + EscapeValue(name) + "&title=" + EscapeValue(title);
      // `answer` is overwritten by the candidate list, so on return the caller holds the list and
      // not the first answer.
      if (int rc = Send(list_request, answer, capacity); rc != kHttpOk) return rc;
      if (answer.empty() || answer[0] == '0') return kNoResult;
      std::optional<Candidate> chosen = ChooseCandidate(answer, tags.play_time_cs);
      if (!chosen) return kNoResult;
      return steps.MarkWithChosen(chosen->artist, chosen->title, path);
    }
    default:
      return InvalidAnswer(answer);
  }
}

int LyricsClient::FetchLyricsFor(std::string_view artist, std::string_view title, std::string& answer,
                                 size_t capacity) {
  answer.clear();
  Begin();
  if (artist.empty() || title.empty()) return kParameterError;
  // The values are escaped like every other value: an "&" in a chosen
  // artist or title would otherwise end it on the wire.
  std::string request = Request("lyrics_sdk.asp?name=") + EscapeValue(artist) +
                        "&title=" + EscapeValue(title) +
                        "&t_name=*****&t_title=*****&f_name=*****&f_title=*****";
  if (int rc = Send(request, answer, capacity); rc != kHttpOk) return rc;
  // Any other first character, "4" included, counts as not found (12), even though the request
  // succeeded.
  if (answer.empty() || answer[0] != '1') return kChosenNotFound;
  return kHttpOk;
}

int LyricsClient::SearchLyrics(std::string_view artist, std::string_view title, std::string& answer,
                               size_t capacity) {
  answer.clear();
  Begin();
  std::string a = DropLeadingBlanks(artist);
  std::string t = DropLeadingBlanks(title);
  // One of the two values may be empty after trimming; only both empty is refused.
  if (a.empty() && t.empty()) return kParameterError;
  std::string request = Request("find_sdk_search.asp?name=") + EscapeValue(a) + "&title=" + EscapeValue(t);
  return Send(request, answer, capacity);
}

int LyricsClient::FetchNotice(std::string& notice, size_t capacity) {
  Begin();
  return Send(Request("notify.asp?id=") + std::string(kClientId), notice, capacity);
}

int LyricsClient::QueryUploadEnabled(bool& enabled) {
  // Set before the request, so every failure leaves `enabled` false.
  enabled = false;
  Begin();
  std::string answer;
  int rc = Send(Request("config.asp?id=") + std::string(kClientId), answer, kConfigAnswerCapacity);
  if (rc != kHttpOk) return rc;
  enabled = !answer.empty() && answer[0] == '1';
  return kHttpOk;
}

int LyricsClient::UploadUrl(std::string& url) {
  url.clear();
  bool enabled = false;
  // The code returned by QueryUploadEnabled is dropped: a failed query only shows as `enabled`
  // staying false.
  QueryUploadEnabled(enabled);
  if (!enabled) return 0;
  url = FormUploadUrl(session_.ServerName());
  return url.empty() ? 0 : 1;
}

std::string LyricsClient::FormUploadUrl(std::string_view server_name) {
  std::string server(server_name);
  if (server.empty()) return {};
  std::string out;
  if (server.find("://") != std::string::npos) {
    while (!server.empty() && server.back() == '/') server.pop_back();
    out = server;
  } else if (server.find(':') != std::string::npos) {
    // Without a scheme, "host:port" would be read as scheme and path.
    out = "http://" + server;
  } else {
    out = server;
  }
  out += '/';
  out += kPathPrefix;
  out += "marking.asp";
  // The URL must be strictly shorter than kUploadUrlBytes, so it is at most 259 bytes. A longer
  // one gives an empty string.
  return out.size() < kUploadUrlBytes ? out : std::string();
}

}  // namespace zef
