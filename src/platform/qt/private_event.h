// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>

#include "platform/window_messages.h"

class QObject;

namespace zef {

// A private window message as a Qt event: its type is the message's number,
// and it carries one integer (a control or button id, 0 when unused).
class PrivateEvent : public QEvent {
 public:
  PrivateEvent(WindowMessage message, int param = 0);

  WindowMessage message() const { return static_cast<WindowMessage>(type()); }
  int param() const { return param_; }

  // The event type of a message, for comparison with QEvent::type().
  static QEvent::Type TypeOf(WindowMessage message) { return static_cast<QEvent::Type>(message); }

 private:
  int param_;
};

// Queues `message` for `target` (handled later by the target's thread, as a
// posted window message is).
void PostMessage(QObject* target, WindowMessage message, int param = 0);

}  // namespace zef
