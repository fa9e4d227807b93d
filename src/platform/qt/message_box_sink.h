// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/message_sink.h"

namespace zef {

// The desktop's message sink: a plain message box over `parent`, titled
// with the program's name; questions get Yes and No. Texts come in the
// ANSI code page and go through the string table.
class MessageBoxSink : public MessageSink {
 public:
  explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  MessageAnswer Show(std::string_view text, MessageKind kind) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace zef
