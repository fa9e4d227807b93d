// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zef {

enum class MessageKind { Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// Where core code sends the messages a user must see: a message box in the
// desktop program, the standard error stream in the command line, a recorder
// in tests. Texts are in the ANSI code page. Core code never shows anything
// itself.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // For MessageKind::Question the answer is Yes or No; otherwise Ok.
  virtual MessageAnswer Show(std::string_view text, MessageKind kind) = 0;
};

// Writes each message to standard error (converted to UTF-8) and answers
// every question with `answer`.
class StderrMessageSink : public MessageSink {
 public:
  explicit StderrMessageSink(MessageAnswer answer = MessageAnswer::No) : answer_(answer) {}
  MessageAnswer Show(std::string_view text, MessageKind kind) override;

 private:
  MessageAnswer answer_;
};

// Drops every message, for reads made only to show something; answers
// every question with No.
class SilentMessageSink : public MessageSink {
 public:
  MessageAnswer Show(std::string_view, MessageKind kind) override {
    return kind == MessageKind::Question ? MessageAnswer::No : MessageAnswer::Ok;
  }
};

// Keeps every message; answers questions from a queue (No when it is empty).
class RecordingMessageSink : public MessageSink {
 public:
  struct Message {
    std::string text;
    MessageKind kind;
  };
  MessageAnswer Show(std::string_view text, MessageKind kind) override;

  std::vector<Message> messages;
  std::vector<MessageAnswer> answers;
};

}  // namespace zef
