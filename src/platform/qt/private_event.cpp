// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/private_event.h"

#include <QCoreApplication>

namespace zef {

// Checks that kSelectionChanged lies in the user event range, apart from Qt's own event types.
static_assert(static_cast<int>(WindowMessage::kSelectionChanged) >= QEvent::User,
              "private messages must lie in the user event range");

PrivateEvent::PrivateEvent(WindowMessage message, int param)
    : QEvent(static_cast<QEvent::Type>(message)), param_(param) {}

void PostMessage(QObject* target, WindowMessage message, int param) {
  // Qt takes ownership of the event and deletes it after delivery. The call returns before the
  // target handles it.
  QCoreApplication::postEvent(target, new PrivateEvent(message, param));
}

}  // namespace zef
