// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zef {

// The temporary files that a rewrite of a music file writes beside it
// before renaming them over it.
//
// Their names are hidden and cannot be mistaken for a user's file, and
// they always fit where the music file's name fits (at most 229 bytes):
//   "." + the music file's name, cut to at most 200 bytes at a character
//   boundary, + ".zef-" + 16 hexadecimal digits of a hash of the whole
//   name + "-" + 6 random characters.
// The hash ties a temporary file to the music file it was made for, so a
// later write of that file can remove what a killed writer left behind.
//
// The files being written are registered, so that a handler of SIGINT or
// SIGTERM can remove them before the process ends.
class TemporaryFiles {
 public:
  // The mkstemp template for a temporary file beside `target` (a path
  // whose last part is the music file's name).
  static std::string Template(const std::string& target);

  // Removes the temporary files of `target` in its folder that earlier
  // writes left behind (also those named `target` + ".zef-" + 6
  // characters, as earlier versions made them). Only call it while no
  // other writer of `target` can be at work (MusicFileLock). Returns how
  // many were removed.
  static int RemoveStale(const std::string& target);

  // While one is alive (in its thread), RemoveStale reads each folder once
  // and works from that listing: a batch over a folder of thousands of
  // files does not read the whole folder again for each of them. Temporary
  // files that other processes leave behind meanwhile wait for a later run.
  class ListingCache {
   public:
    ListingCache();
    ~ListingCache();
    ListingCache(const ListingCache&) = delete;
    ListingCache& operator=(const ListingCache&) = delete;

   private:
    std::map<std::string, std::vector<std::string>> listings_;
    std::map<std::string, std::vector<std::string>>* previous_;
  };

  // Registers a file being written (up to 64 at a time); the slot to give
  // back to Forget, or -1 when every slot is taken.
  static int Register(const std::string& path);
  static void Forget(int slot);
  // Removes every registered file. Safe to call from a signal handler.
  static void RemoveAll();

  // Makes SIGINT and SIGTERM remove the registered files and then end the
  // process as they would have (for a program that does not handle them
  // itself).
  static void RemoveOnTermination();
  // The same steps, for a program that takes the signals itself (sigwait):
  // removes the registered files and ends the process by `signal`.
  [[noreturn]] static void EndBy(int signal);
};

}  // namespace zef
