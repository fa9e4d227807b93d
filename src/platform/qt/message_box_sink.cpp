// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/message_box_sink.h"

#include <QMessageBox>

#include "platform/code_page.h"
#include "platform/qt/skin.h"

namespace zef {

MessageAnswer MessageBoxSink::Show(std::string_view text, MessageKind kind) {
  // The text is converted from the ANSI code page and then looked up in the string table as a key,
  // so an untranslated text is shown unchanged. parent_ becomes null once its widget is destroyed,
  // and the box then has no parent.
  const QString message = Skin::Get().Text(QString::fromStdString(AnsiCodePage().ToUtf8(text)));
  const QString title = QStringLiteral("Halvorn Cantabrix");
  switch (kind) {
    case MessageKind::Question:
      // Only a question reports the user's answer; the other boxes return Ok once closed.
      return QMessageBox::question(parent_, title, message, QMessageBox::Yes | QMessageBox::No) ==
                     QMessageBox::Yes
                 ? MessageAnswer::Yes
                 : MessageAnswer::No;
    case MessageKind::Error:
      QMessageBox::critical(parent_, title, message);
      break;
    case MessageKind::Warning:
      QMessageBox::warning(parent_, title, message);
      break;
    case MessageKind::Information:
      QMessageBox::information(parent_, title, message);
      break;
  }
  return MessageAnswer::Ok;
}

}  // namespace zef
