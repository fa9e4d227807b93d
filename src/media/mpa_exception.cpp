// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_exception.h"

#include <cerrno>
#include <cstring>

#include "platform/code_page.h"
#include "platform/message_sink.h"

namespace zef {

CMPAException::CMPAException(Code code, std::string path, std::string call, bool add_last_error)
    : code_(code), path_(std::move(path)), call_(std::move(call)) {
  // errno is read here, before anything else can overwrite it; an error
  // number of 0 would print "Success", so it counts as no error.
  if (add_last_error) last_error_ = errno;
  what_ = Text();
}

const char* CMPAException::CodeText(int code) {
  static const char* const kTexts[] = {
      "Can't open the file.",
      "Can't set file position.",
      "Can't read from file.",
      "Reached end of buffer.",
      "No VBR Header found.",
      "Incomplete VBR Header.",
      "No subsequent frame found within tolerance range.",
      "No frame found.",
  };
  if (code < 0 || code >= static_cast<int>(std::size(kTexts))) return "";
  return kTexts[code];
}

std::string CMPAException::Text() const {
  std::string text = AnsiCodePage().FromUtf8(path_) + ": ";
  if (!call_.empty()) text += "'" + call_ + "'\n";
  text += CodeText(code_);
  if (last_error_ != 0) {
    text += "\n";
    text += std::strerror(last_error_);
  }
  return text;
}

void CMPAException::ShowError(MessageSink& sink) const { sink.Show(Text(), MessageKind::Error); }

}  // namespace zef
