// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace zef {

// How the browser's widgets tell the user something or ask a yes/no
// question: a message box over `parent`, unless a handler is installed (the
// tests answer through one). Texts are UTF-8 with "\r\n" line breaks.
class UserMessages {
 public:
  enum class Icon { kInformation, kWarning, kStop, kQuestion };
  // Receives every message; returns the answer to a question (ignored
  // otherwise).
  using Handler = std::function<bool(const std::string& text, Icon icon)>;

  static void Show(QWidget* parent, const std::string& text, Icon icon = Icon::kInformation);
  static bool Ask(QWidget* parent, const std::string& text);
  static void SetHandler(Handler handler);

  // The text as a message box shows it: UTF-8 decoded (bytes that are not
  // UTF-8 show as replacement characters), "\r\n" as one line break.
  static QString ForDisplay(const std::string& text);
};

}  // namespace zef
