// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "platform/message_sink.h"
#include "platform/qt/queued_message_sink.h"

class QWidget;

namespace zef {

class HttpSession;
class MessageBoxSink;

// What the lyrics dialogs work with.
struct LyricsDialogServices {
  // The lyrics service's transport; nullptr: the process-wide one.
  HttpSession* session = nullptr;
  // Questions, message boxes and the engine's messages; nullptr: message
  // boxes over the dialog.
  MessageSink* messages = nullptr;
  // The chime (after a marking run, after a search).
  std::function<void()> chime;
};

// A dialog's two ways to the user: on the user interface thread, and from
// its worker (each message handed to the dialog's thread, see
// QueuedMessageSink).
class DialogMessages {
 public:
  DialogMessages(QWidget* dialog, MessageSink* given);
  ~DialogMessages();

  MessageSink& Ui() { return *ui_; }
  MessageSink& Worker() { return worker_; }

 private:
  std::unique_ptr<MessageBoxSink> own_;
  MessageSink* ui_;
  QueuedMessageSink worker_;
};

// The session of `services`, or the process-wide transport.
HttpSession& SessionOf(const LyricsDialogServices& services);

}  // namespace zef
