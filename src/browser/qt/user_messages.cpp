// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/user_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace zef {
namespace {

// The handler lives in a function-local static so every static method sees the same one; it starts
// empty, so Show and Ask use message boxes until SetHandler installs a handler, and installing an
// empty one brings the boxes back.
UserMessages::Handler& InstalledHandler() {
  static UserMessages::Handler handler;
  return handler;
}

const QString kCaption = QStringLiteral("Halvorn Cantabrix");

}  // namespace

QString UserMessages::ForDisplay(const std::string& text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Each "\r\n" pair becomes a single "\n", so one line break in the text gives one line break in
  // the box.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}

void UserMessages::SetHandler(Handler handler) { InstalledHandler() = std::move(handler); }

void UserMessages::Show(QWidget* parent, const std::string& text, Icon icon) {
  // An installed handler takes the message instead of a box; its return value has no use here and
  // is dropped.
  if (InstalledHandler()) {
    InstalledHandler()(text, icon);
    return;
  }
  QMessageBox::Icon box = icon == Icon::kStop      ? QMessageBox::Critical
                          : icon == Icon::kWarning ? QMessageBox::Warning
                                                   : QMessageBox::Information;
  QMessageBox message(box, kCaption, ForDisplay(text), QMessageBox::Ok, parent);
  message.exec();
}

bool UserMessages::Ask(QWidget* parent, const std::string& text) {
  // For a question, the handler's return value is the answer.
  if (InstalledHandler()) return InstalledHandler()(text, Icon::kQuestion);
  QMessageBox message(QMessageBox::Question, kCaption, ForDisplay(text), QMessageBox::Yes | QMessageBox::No,
                      parent);
  // Yes is the default button, so pressing Enter answers yes.
  message.setDefaultButton(QMessageBox::Yes);
  return message.exec() == QMessageBox::Yes;
}

}  // namespace zef
