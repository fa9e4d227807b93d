// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/queued_message_sink.h"

#include <string>

namespace zef {

MessageAnswer QueuedMessageSink::Show(std::string_view text, MessageKind kind) {
  QObject* target = target_.data();
  // Without a target, every kind of message, questions included, is answered No.
  if (target == nullptr) return MessageAnswer::No;
  MessageSink* sink = &sink_;
  QMetaObject::invokeMethod(
      target, [sink, text = std::string(text), kind] { sink->Show(text, kind); }, Qt::QueuedConnection);
  return kind == MessageKind::Question ? MessageAnswer::No : MessageAnswer::Ok;
}

}  // namespace zef
