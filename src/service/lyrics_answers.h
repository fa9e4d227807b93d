// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/lyrics_library.h"
#include "service/upload_gate.h"

namespace zef {

class CodePage;

// How the lyrics service answers.
struct ServiceSettings {
  bool upload_enabled = true;                 // what config.asp answers, and whether marking.asp stores forms
  std::string notice = "ZEF lyrics service";  // notify.asp's answer (UTF-8)
  std::string code_page = "CP949";            // the clients' ANSI code page, for the lyrics payload
  std::string version = "0.1.0";              // the version file's version
  size_t max_candidates = 10;
  int min_candidate_score = 50;
  size_t max_search_entries = 100;
  size_t max_value_bytes = 2048;  // a decoded query or form value (but the form's contents)
  // The lyrics of one form (its contents, decoded): the client's 65,534
  // bytes in the ANSI code page, with room for their UTF-8 form. And the
  // form as sent: three bytes on the wire for each byte of its values.
  size_t max_upload_lyrics_bytes = 128 * 1024;
  size_t max_form_bytes = 512 * 1024;
  // Forms one client may post in a window of time (see UploadGate), and
  // the bytes that all the forms stored may take in the library.
  size_t uploads_per_window = 10;
  std::chrono::seconds upload_window{600};
  int64_t max_upload_store_bytes = int64_t{64} << 20;
  // HTTP: threads (0: one per processor, at least two), each serving any
  // number of connections; the deadlines of a request (its head, from the
  // connection's start or from its first byte; its body, from the end of
  // the head), of a kept connection waiting for its next request, and of an
  // answer the client does not take; open connections at most.
  size_t threads = 0;
  size_t keep_alive_max_requests = 100000;
  std::chrono::milliseconds head_timeout{10000};
  std::chrono::milliseconds body_timeout{20000};
  std::chrono::milliseconds idle_timeout{10000};
  std::chrono::milliseconds write_timeout{10000};
  size_t max_connections = 2048;
};

struct ServiceReply {
  int status = 200;
  std::string body;
  std::string content_type = "text/html; charset=utf-8";
  int retry_after_s = 0;  // with 429 and 503: when the client may come back
};

// The answers of the lyrics service, without the HTTP server around them.
//
// Every answer starts with the head kAnswerHead; the client reads what
// follows it. Below the path prefix "/tavrosel_unicode/sdkv2/" (names read
// without regard to case):
//
// - lyrics_sdk.asp?name&title&t_name&t_title&f_name&f_title:
//   "1@#<payload>" when name and title match a song (a trailing " (m:ss)"
//   of the title, as the candidate lists write it, is ignored when needed);
//   "4@#<payload>" when f_name and f_title do; "2" when t_name and t_title
//   give candidates, "3" when f_name and f_title do; else "0". The payload
//   is the song's lyrics in the code page of the settings, scrambled
//   (ScrambleLyrics) with a key made from the song's id.
// - find_sdk_lyrics.asp?name&title: "n@#" and per candidate
//   "artist@#title (m:ss)@#score@#", best first; "0@#" for none.
// - find_sdk_search.asp?name&title: "n@#" and per song "artist@#title@#",
//   by artist and title; "0@#" for none or for two empty values.
// - notify.asp?id: the notice text. config.asp?id: "1" or "0".
// - marking.asp (POST): stores the form (filename, singer, title, fac_id,
//   mptime, contents) and answers "1"; 403 when uploads are closed. A form
//   without lyrics (contents empty or only blanks) is refused with 400, one
//   whose lyrics pass max_upload_lyrics_bytes with 413, a client's form past
//   its uploads_per_window with 429 (and the seconds until it may post
//   again), and any form with 507 once the uploads stored would pass
//   max_upload_store_bytes.
// And "/tavrosel/sdkv2/halvorn.xml", the version file for the updater.
//
// "@#" inside a name is written as "@ #" so that lists stay readable.
// Refusals: 400 for a malformed request (bad encoding, a value too long,
// a lyrics or list query without its query), 404 for an unknown path, 405
// for a wrong method, 413 for a form too large, 503 (with Retry-After)
// when the library cannot answer or store: a client is never told that
// nothing was found because the database was away.
class LyricsAnswers {
 public:
  static constexpr std::string_view kAnswerHead = "<zef-lyrics>\r\n";
  static constexpr std::string_view kVersionFilePath = "/tavrosel/sdkv2/halvorn.xml";

  // Throws std::invalid_argument when the code page is unknown.
  LyricsAnswers(LyricsLibrary& library, ServiceSettings settings);
  ~LyricsAnswers();

  const ServiceSettings& Settings() const { return settings_; }

  // `target` is the request target as received (path and query).
  ServiceReply Get(std::string_view target);
  ServiceReply Post(std::string_view target, std::string_view body, std::string_view remote,
                    UploadGate::Clock::time_point now = UploadGate::Clock::now());

 private:
  ServiceReply LyricsQuery(std::string_view query);
  ServiceReply CandidateList(std::string_view query);
  ServiceReply SearchList(std::string_view query);
  ServiceReply Answer(std::string text) const;
  std::string Payload(const LibrarySong& song) const;

  LyricsLibrary& library_;
  ServiceSettings settings_;
  // The code page of the payloads: one for each thread that converts at
  // the same time (a conversion holds its code page's lock).
  std::unique_ptr<CodePage> TakeCodePage() const;
  void ReturnCodePage(std::unique_ptr<CodePage> page) const;
  mutable std::mutex code_pages_lock_;
  mutable std::vector<std::unique_ptr<CodePage>> code_pages_;
  UploadGate upload_gate_;
};

}  // namespace zef
