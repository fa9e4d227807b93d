// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/shell_panel.h"

#include "platform/qt/private_event.h"

namespace zef {

bool ShellPanel::event(QEvent* event) {
  if (event->type() == PrivateEvent::TypeOf(WindowMessage::kShutdownRequest)) {
    // The reply goes to the panel's top-level window. Returning true ends the handling of the
    // request here.
    requester_ = window();
    OnShutdownRequest();
    return true;
  }
  return QWidget::event(event);
}

void ShellPanel::ReplyShutdown() {
  // Clearing makes a second call post nothing, and a window already gone gets no reply.
  if (requester_) PostMessage(requester_, WindowMessage::kShutdownReply);
  requester_.clear();
}

}  // namespace zef
