// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <atomic>
#include <string>
#include <thread>

#include "browser/folder_reader.h"

namespace zef {

// Reads a folder for the music list away from the user interface thread:
// its entries first, then the summary of every music file, several files at
// a time. Progress can be read at any moment; the end is announced by
// `finished`, delivered on the thread that owns the job (a queued call), and
// only then is the result taken. Deleting the job cancels it and waits for
// its threads.
class FolderListingJob : public QObject {
  Q_OBJECT

 public:
  explicit FolderListingJob(std::string folder, QObject* parent = nullptr);
  ~FolderListingJob() override;

  void Start();
  void Cancel() { cancelled_ = true; }

  const std::string& Folder() const { return folder_; }
  // Music files whose summaries are read, and how many there are (0 while
  // the entries are still being read).
  int Done() const { return done_; }
  int Total() const { return total_; }

  // After `finished`: the rows (vanished files left out) and the errno of a
  // folder that could not be read (completely).
  FolderContents TakeResult() { return std::move(result_); }

 signals:
  void finished();

 private:
  void Run();

  std::string folder_;
  std::thread runner_;
  std::atomic<bool> cancelled_{false};
  std::atomic<int> done_{0};
  std::atomic<int> total_{0};
  FolderContents result_;
};

}  // namespace zef
