// SPDX-License-Identifier: GPL-3.0-or-later
// zef search, zef fetch: the lyrics service's search list and lyrics.
#include <cstdio>
#include <memory>
#include <string>

#include "cli_context.h"
#include "lyrics/model_catalogue.h"
#include "marking/marking_engine.h"
#include "marking/marking_results.h"
#include "marking/result_text.h"
#include "platform/code_page.h"
#include "service/answer_lists.h"
#include "service/http_session.h"
#include "service/lyrics_client.h"
#include "service/lyrics_service_link.h"

namespace zef::cli {

namespace {

// The message of a code, and what happened: what the client knows, else
// what the code tells.
int Fail(int code, const std::string& detail = "") {
  // The message comes from MarkingResultText with the optional detail. The result is always
  // kExitFailure, so callers can return it directly.
  std::fprintf(stderr, "%s\n", MarkingResultText(code, detail).c_str());
  return kExitFailure;
}

// Text for the terminal: UTF-8 with plain line feeds.
std::string TerminalText(std::string_view ansi) {
  // Every carriage return is dropped after conversion to UTF-8, so CRLF line ends become LF and
  // lone CRs disappear.
  std::string out;
  for (char c : Utf8(ansi)) {
    if (c != '\r') out += c;
  }
  return out;
}

// The link stays in scope until the function returns, across the request. Artist and title arrive
// as UTF-8 and are converted to the ANSI code page before sending.
int RunSearch(const Context& context, const std::string& artist, const std::string& title) {
  const std::unique_ptr<LyricsServiceLink> link = ConnectLyricsService(context);
  if (!link) return kExitFailure;
  LyricsClient client(Transport());
  std::string answer;
  int rc = client.SearchLyrics(AnsiCodePage().FromUtf8(artist), AnsiCodePage().FromUtf8(title), answer);
  // Any HTTP result other than kHttpOk fails with the client's own detail for that code.
  if (rc != kHttpOk) return Fail(rc, client.FailureDetail(rc));
  std::vector<SearchEntry> entries = ParseSearchList(answer);
  // An answer that parses to no entries is reported as kNoResult.
  if (entries.empty()) return Fail(kNoResult);
  // Entries are numbered from 1, with artist and title separated by tabs.
  for (size_t i = 0; i < entries.size(); ++i) {
    std::printf("%zu\t%s\t%s\n", i + 1, TerminalText(entries[i].artist).c_str(),
                TerminalText(entries[i].title).c_str());
  }
  return kExitOk;
}

int RunFetch(const Context& context, const std::string& artist, const std::string& title, bool synced) {
  const std::unique_ptr<LyricsServiceLink> link = ConnectLyricsService(context);
  if (!link) return kExitFailure;
  LyricsClient client(Transport());
  MarkingEngine engine(client, *context.messages);
  std::string display;
  std::string text;
  // The engine fills both the display text and the synced text; the code it returns decides which
  // one, if any, is printed.
  const int rc = engine.FetchForDisplay(AnsiCodePage().FromUtf8(artist), AnsiCodePage().FromUtf8(title), display,
                                        &text);
  // The synced text is printed as the service sent it, lines or none.
  if (synced && (rc == kMarked || rc == kLyricsWithoutLines)) {
    std::fputs(TerminalText(text).c_str(), stdout);
    return kExitOk;
  }
  // Without --synced, only kMarked succeeds. With --synced, any code other than the two accepted
  // above ends here too.
  if (rc != kMarked) return Fail(rc, client.FailureDetail(rc));
  std::fputs(TerminalText(display).c_str(), stdout);
  return kExitOk;
}

}  // namespace

// The service settings carry the current ANSI code page's name, so the code page must be set
// before this is called; main does that before any command runs. On failure the error is printed
// and nullptr is returned.
std::unique_ptr<LyricsServiceLink> ConnectLyricsService(const Context& context) {
  auto link = std::make_unique<LyricsServiceLink>();
  std::string error;
  ServiceSettings settings;
  settings.code_page = AnsiCodePage().Name();
  if (!link->Connect(context.options.service, error, settings)) {
    std::fprintf(stderr, "The built-in lyrics service cannot start: %s\n", error.c_str());
    return nullptr;
  }
  return link;
}

// Each subcommand has its own Args. Context is captured by reference, so it must outlive the
// returned commands, as main's local Context does.
std::vector<Command> AddServiceCommands(CLI::App& app, Context& context) {
  struct Args {
    std::string artist;
    std::string title;
    bool synced = false;
  };
  auto search_args = std::make_shared<Args>();
  CLI::App* search =
      app.add_subcommand("search", "the lyrics service's search list for an artist and a title");
  // Both positionals are required but may be empty strings.
  search->add_option("ARTIST", search_args->artist, "artist (may be \"\")")->required();
  search->add_option("TITLE", search_args->title, "title (may be \"\")")->required();

  auto fetch_args = std::make_shared<Args>();
  CLI::App* fetch =
      app.add_subcommand("fetch", "the lyrics of a chosen artist and title, as the player shows them");
  fetch->add_option("ARTIST", fetch_args->artist, "artist")->required();
  fetch->add_option("TITLE", fetch_args->title, "title")->required();
  fetch->add_flag("--synced", fetch_args->synced, "print the synced lyrics text with its time tags");

  return {{search,
           [&context, search_args] { return RunSearch(context, search_args->artist, search_args->title); }},
          {fetch, [&context, fetch_args] {
             return RunFetch(context, fetch_args->artist, fetch_args->title, fetch_args->synced);
           }}};
}

}  // namespace zef::cli
