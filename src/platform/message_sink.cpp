// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_sink.h"

#include <cstdio>

#include "platform/code_page.h"

namespace zef {

MessageAnswer StderrMessageSink::Show(std::string_view text, MessageKind kind) {
  // Input is in the ANSI code page; conversion comes first so the terminal gets UTF-8.
  std::string utf8 = AnsiCodePage().ToUtf8(text);
  // Message-box texts use "\r\n"; a terminal wants plain line feeds.
  std::string out;
  out.reserve(utf8.size());
  // Every '\r' is dropped, not only those before '\n': "a\r\nb" becomes "a\nb".
  for (char c : utf8) {
    if (c != '\r') out += c;
  }
  std::fprintf(stderr, "%s\n", out.c_str());
  return kind == MessageKind::Question ? answer_ : MessageAnswer::Ok;
}

MessageAnswer RecordingMessageSink::Show(std::string_view text, MessageKind kind) {
  messages.push_back({std::string(text), kind});
  if (kind != MessageKind::Question) return MessageAnswer::Ok;
  // Queued answers are used first to last, one per question; an empty queue gives No.
  if (answers.empty()) return MessageAnswer::No;
  MessageAnswer a = answers.front();
  answers.erase(answers.begin());
  return a;
}

}  // namespace zef
