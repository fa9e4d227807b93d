// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "media/wma_value.h"

namespace zef {

// The metadata editor of a WMA (ASF) file: open, attribute by name, set
// attribute, flush, close.
//
// Open loads only the header object (the audio is never read) and hands it
// to TagLib's ASF support, which keeps the attributes; Flush renders the new
// header and has the music file I/O layer replace the file atomically (a
// temporary file beside it with the new header and the old audio, renamed
// over it with the old mode and owner), so a crash leaves either the old or
// the new file. The File Properties Object's file size is corrected on every
// flush.
//
// Names are those of the Windows Media header:
// - "Title", "Author", "Copyright", "Description" and "Rating" are the
//   Content Description Object's texts; they always exist (possibly empty)
//   and only take text.
// - "Is_Protected" (BOOL: 1 when the header holds a content encryption
//   object), "Duration" (QWORD, 100 ns units: the play duration less the
//   preroll, as players show it), "Bitrate" (DWORD: the File Properties
//   Object's maximum bit rate) and "Seekable" (BOOL: its seekable flag) are
//   made from the header and cannot be set.
// - Every other name is an attribute of stream 0 (the first value when
//   there are several).
class WmaEditor {
 public:
  // Protection codes of Open.
  enum OpenResult : int {
    kOpenOk = 0,
    kOpenNoProtectionAttribute = 2,
    kOpenOutOfMemory = 7,
    kOpenFailed = 11,
    kOpenProtected = 103,
  };

  WmaEditor();
  ~WmaEditor();
  WmaEditor(const WmaEditor&) = delete;
  WmaEditor& operator=(const WmaEditor&) = delete;

  // Opens the file (closing whatever was open) and reports its protection
  // from "Is_Protected": 103 when set, 0 when clear, 2 when absent; 11 when
  // the file cannot be read or its header is not a valid ASF header (then
  // nothing is open); 7 when memory runs out loading the header (nothing is
  // open either).
  OpenResult Open(const std::string& path);
  bool IsOpen() const;

  // The protection code that an "Is_Protected" value (or its absence)
  // gives: 2 absent, 103 when its first 32-bit word is non-zero, else 0.
  static OpenResult ProtectionCode(const std::optional<WmaValue>& is_protected);

  const std::string& path() const { return path_; }

  // The attribute `name`; nothing when it is absent or nothing is open.
  std::optional<WmaValue> Attribute(std::string_view name) const;

  // Sets attribute `name` of stream 0 to `value` (in place of all its
  // stream 0 values; values of other streams stay), in memory until Flush.
  // False when nothing is open, the name is empty or one of the four made
  // from the header, a Content Description text is given anything but
  // text, the value is a GUID, or a value exceeds what a header can hold.
  bool SetAttribute(std::string_view name, const WmaValue& value);

  // Saves the attributes: into the music file, or, when `copy_path` is not
  // empty and differs from the path, into a new file there (it must not
  // exist; the music file stays as it is). False when nothing is open, the
  // file has changed size below its header since Open, or writing fails
  // (the file is then unchanged). The editor stays open.
  bool Flush(const std::string& copy_path = {});

  // Closes without saving what was not flushed.
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string path_;
};

}  // namespace zef
