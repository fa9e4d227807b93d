// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "service/http_session.h"
#include "service/marking_steps.h"

namespace zef {

// Every query of the lyrics search and fetch protocol. Requests are texts
// below the path prefix, sent through an HttpSession; answers come back
// unwrapped (see HttpSession::Get). HttpSession's codes pass through
// unchanged.
//
// Values chosen by this project:
// - the client identifier kClientId (12 characters), sent by the notice and
//   configuration queries and in the upload form;
// - the answer texts of the service (see LyricsAnswers).

inline constexpr std::string_view kPathPrefix = "tavrosel_unicode/sdkv2/";
inline constexpr std::string_view kClientId = "ZEFMANAGER01";
inline constexpr std::string_view kNoValue = "*****";

inline constexpr size_t kLyricsAnswerCapacity = 65535;
inline constexpr size_t kSearchAnswerCapacity = 131070;
inline constexpr size_t kConfigAnswerCapacity = 128;
inline constexpr size_t kUploadUrlBytes = 260;

// Result codes of the protocol besides HttpSession's.
enum QueryResult : int {
  kNoResult = 7,         // no query values, nothing found, no candidate
  kChosenNotFound = 12,  // the chosen artist and title give no lyrics
  kParameterError = 13,  // an empty artist, title or path
  kInvalidAnswer = 15,   // an answer with an unknown first character
};

class LyricsClient {
 public:
  explicit LyricsClient(HttpSession& session) : session_(session) {}

  // The six values for a file: name and title from the tags (CleanArtist,
  // CleanTitle, CutTo30), their blank-free forms, and the file-name values
  // (NamesFromFileName of `path`; `path` is the file system's name, UTF-8,
  // and is converted to the ANSI code page first).
  static QueryValues ValuesForFile(const std::string& path, const FileTags& tags);

  // The automatic query for a file. 7 without a request when every pair
  // (name/title, t_name/t_title, f_name/f_title) lacks a member. By the
  // answer's first character: "0" gives 7; "1" and "4" hand the payload to
  // steps.FetchAndWrite; "2" and "3" ask for the candidates of the
  // blank-free tag values or the file-name values, choose one by score and
  // play time and call steps.MarkWithChosen (an empty list gives 7);
  // anything else gives 15. `answer` receives the last answer.
  int QueryLyricsForFile(const std::string& path, const FileTags& tags, MarkingSteps& steps,
                         std::string& answer, size_t capacity = kLyricsAnswerCapacity);

  // The lyrics of a chosen artist and title. 13 when either is empty; 12
  // when the answer does not start with "1". The payload starts at
  // answer[3].
  int FetchLyricsFor(std::string_view artist, std::string_view title, std::string& answer,
                     size_t capacity = kLyricsAnswerCapacity);

  // The search list for artist and title (leading blanks dropped; one of
  // them may be empty). 13 when both are empty.
  int SearchLyrics(std::string_view artist, std::string_view title, std::string& answer,
                   size_t capacity = kSearchAnswerCapacity);

  // The service's notice text.
  int FetchNotice(std::string& notice, size_t capacity = kLyricsAnswerCapacity);

  // Whether the service takes uploads: `enabled` is true when the answer
  // starts with "1"; false on any failure, whose code is returned.
  int QueryUploadEnabled(bool& enabled);

  // The upload URL: 0 (and `url` empty) when uploads are closed or the
  // query failed; otherwise 1 with "<server>/<prefix>marking.asp". A server
  // name that carries a scheme ("http://www.host/") is used without its
  // trailing "/"; a name with a port but no scheme gets "http://" in front,
  // so that the URL's scheme is not read from "host:port". 0 too when there
  // is no server name or the URL would not fit 260 bytes.
  int UploadUrl(std::string& url);
  // The URL part of UploadUrl for a server name; empty when it does not fit.
  static std::string FormUploadUrl(std::string_view server_name);

  // What happened when the last query failed with `code`: the transport's
  // account of a failed request (HttpSession::LastFailure), or what the
  // answer began with when it was no known answer. Empty when the last
  // query did not fail with `code`, or when the code says it all.
  std::string FailureDetail(int code) const;

 private:
  // Starts a query: forgets the last failure.
  void Begin();
  // Sends a request; a failure is noted with the transport's account.
  int Send(const std::string& request, std::string& answer, size_t capacity);
  int InvalidAnswer(const std::string& answer);

  HttpSession& session_;
  int failure_code_ = kHttpOk;
  std::string failure_;
};

}  // namespace zef
