// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

namespace zef {

class MessageSink;

// The error that the MPEG audio stream and frame operations raise. It keeps
// the file's path, the name of the failing system call (when there is one)
// and, when asked for, the system's error number at the time of the failure.
class CMPAException : public std::exception {
 public:
  enum Code {
    kCantOpen = 0,             // "Can't open the file."
    kCantSetPosition = 1,      // "Can't set file position."
    kCantRead = 2,             // "Can't read from file."
    kEndOfBuffer = 3,          // "Reached end of buffer."
    kNoVbrHeader = 4,          // "No VBR Header found."
    kIncompleteVbrHeader = 5,  // "Incomplete VBR Header."
    kNoFrameInTolerance = 6,   // "No subsequent frame found within tolerance range."
    kNoFrame = 7,              // "No frame found."
  };
  // The message box title.
  static constexpr const char* kTitle = "MPAFile Error";

  // `add_last_error` captures errno now, for the text's last line.
  CMPAException(Code code, std::string path, std::string call = {}, bool add_last_error = false);

  Code code() const { return code_; }
  const std::string& path() const { return path_; }
  const std::string& call() const { return call_; }

  // The text of a code; "" for a number outside the table.
  static const char* CodeText(int code);

  // The message box text: "<path>: ", then "'<call>'\n" when there is a call,
  // the code's text, then "\n" and the system's text for the saved error when
  // one was asked for. The path is converted to the ANSI code page.
  std::string Text() const;
  const char* what() const noexcept override { return what_.c_str(); }

  // Shows Text() as an error message.
  void ShowError(MessageSink& sink) const;

 private:
  Code code_;
  std::string path_;
  std::string call_;
  int last_error_ = 0;  // 0: no system text
  std::string what_;
};

}  // namespace zef
