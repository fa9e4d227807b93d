// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace zef {

// What kind of music file a path names. Decided here once, from the name;
// the readers, writers and checks dispatch on it.
enum class MusicFormat {
  kNoExtension,  // no "." in the path
  kMp3,
  kWma,
  kOgg,
  kAsf,  // the WMA container under its other name: tags and lyrics as for WMA
  kOther,
};

// How much of the text after the last "." must name the format.
enum class ExtensionMatch {
  // Its first three characters, without regard to case: "song.MP3x" is an
  // MP3 file. How every reader and writer chooses.
  kFirstThree,
  // All of it, without regard to case: "song.mp3x" is of another kind. How
  // the block version check chooses.
  kWhole,
};

MusicFormat MusicFormatOf(std::string_view path, ExtensionMatch match = ExtensionMatch::kFirstThree);

// WMA and ASF files keep their tags and lyrics as WMA attributes.
constexpr bool IsWmaContainer(MusicFormat format) {
  return format == MusicFormat::kWma || format == MusicFormat::kAsf;
}

}  // namespace zef
