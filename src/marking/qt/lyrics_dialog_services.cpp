// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/qt/lyrics_dialog_services.h"

#include <QWidget>

#include "platform/qt/message_box_sink.h"
#include "service/http_session.h"

namespace zef {

namespace {

MessageSink* OwnOrGiven(std::unique_ptr<MessageBoxSink>& own, QWidget* dialog, MessageSink* given) {
  if (given != nullptr) return given;
  own = std::make_unique<MessageBoxSink>(dialog);
  return own.get();
}

}  // namespace

DialogMessages::DialogMessages(QWidget* dialog, MessageSink* given)
    : ui_(OwnOrGiven(own_, dialog, given)), worker_(dialog, *ui_) {}

DialogMessages::~DialogMessages() = default;

HttpSession& SessionOf(const LyricsDialogServices& services) {
  return services.session != nullptr ? *services.session : Transport();
}

}  // namespace zef
