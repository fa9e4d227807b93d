// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include "platform/message_sink.h"

namespace zef {

// A message sink for work done away from the user interface thread: each
// message is handed to `target`'s thread and shown there through `sink`,
// without waiting (a question is answered No at once, so work that asks
// must not use this sink). Messages for a target that has gone away are
// dropped.
class QueuedMessageSink : public MessageSink {
 public:
  QueuedMessageSink(QObject* target, MessageSink& sink) : target_(target), sink_(sink) {}
  MessageAnswer Show(std::string_view text, MessageKind kind) override;

 private:
  QPointer<QObject> target_;
  MessageSink& sink_;
};

}  // namespace zef
